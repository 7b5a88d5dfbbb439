/*
 * Implements the parent/child tree that windows are built from, and the focus, painting and mouse
 * lookups that walk it. Parent links lead up: the effective visible and enabled states, the owning
 * form and screen positions come from following them at each call, so nothing is cached. Child
 * lists lead down: painting goes through them front to back and hit testing back to front, so the
 * control drawn last is the first one found. Neither direction owns anything, so both destructors
 * must unlink before the object is gone.
 */
#include "forms/control.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/form.h"

namespace forms {

// The first call gives 1. Copies draw a fresh number too, so an element copied later sorts behind
// its source until TabIndex is set.
int Control::NextCreationOrder() {
    static int counter = 0;
    return ++counter;
}

Control::Control(std::string name) : name_(std::move(name)), tabIndex_(NextCreationOrder()) {}

// The parent link is left out and stays null, so a copy belongs to no container until Add is
// called on it.
Control::Control(const Control& o)
    : Click(o.Click),
      DblClick(o.DblClick),
      Change(o.Change),
      GotFocus(o.GotFocus),
      LostFocus(o.LostFocus),
      MouseDown(o.MouseDown),
      name_(o.name_),
      index_(o.index_),
      left_(o.left_),
      top_(o.top_),
      width_(o.width_),
      height_(o.height_),
      visible_(o.visible_),
      enabled_(o.enabled_),
      foreColor_(o.foreColor_),
      backColor_(o.backColor_),
      tag_(o.tag_),
      tabIndex_(NextCreationOrder()),
      tabStop_(o.tabStop_),
      caption_(o.caption_) {}

// The form is looked up through the parent link, so it must be told before Remove clears that
// link.
Control::~Control() {
    if (Application* app = Application::Current()) app->ControlGone(this);
    if (Form* f = ParentForm(); f && f != this) f->ForgetControl(this);
    if (parent_) parent_->Remove(*this);
}

void Control::SetGeometry(int top, int left, int height, int width) {
    SetTop(top);
    SetLeft(left);
    SetHeight(height);
    SetWidth(width);
}

void Control::SetVisible(bool v) { visible_ = v; }
void Control::SetEnabled(bool v) { enabled_ = v; }
void Control::SetCaption(std::string caption) { caption_ = std::move(caption); }

// The walk starts at the control itself, which is why a form yields itself.
Form* Control::ParentForm() {
    Control* c = this;
    while (c) {
        if (Form* f = c->AsForm()) return f;
        c = c->parent_;
    }
    return nullptr;
}

const Form* Control::ParentForm() const { return const_cast<Control*>(this)->ParentForm(); }

bool Control::EffectiveVisible() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

bool Control::EffectiveEnabled() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::CanTakeFocus() const {
    return AcceptsFocus() && ParentForm() && EffectiveVisible() && EffectiveEnabled();
}

void Control::SetFocus() {
    Form* f = ParentForm();
    if (!f || f == this) return;
    Application* app = Application::Current();
    bool shown = app && std::find(app->ShownForms().begin(), app->ShownForms().end(), f) !=
                            app->ShownForms().end();
    // CanTakeFocus is not asked here, since visibility and enabling may still change before the
    // form appears.
    if (!shown) {
        // The form is loading or hidden: take the focus when it is shown.
        f->RequestFocus(this);
        return;
    }
    if (CanTakeFocus()) f->MoveFocus(this);
}

bool Control::HasFocus() const {
    const Form* f = ParentForm();
    return f && f->ActiveControl() == this;
}

void Control::Refresh() {
    if (Application* app = Application::Current()) app->Render();
}

Rect Control::ScreenRect() const {
    if (const Form* f = AsForm()) return Rect{f->Left(), f->Top(), f->Width(), f->Height()};
    int x = left_, y = top_;
    // Each container adds its own position and its client offset: left 2 inside a frame at left 5
    // with client x 1 gives 8. A form's client origin is already in screen cells, so the sum ends
    // there.
    for (const Container* p = parent_; p; p = p->parent_) {
        if (const Form* f = p->AsForm()) {
            x += f->ClientScreenX();
            y += f->ClientScreenY();
            break;
        }
        Rect client = p->ClientRect();
        x += p->left_ + client.x;
        y += p->top_ + client.y;
    }
    return Rect{x, y, width_, height_};
}

char32_t Control::AccessKey() const {
    if (!UsesMnemonic()) return 0;
    return ParseAccessCaption(caption_).accessKey;
}

void Control::AccessKeyPressed() {
    Form* f = ParentForm();
    if (!f) return;
    if (CanTakeFocus()) {
        f->MoveFocus(this);
        return;
    }
    // A label's access key moves the focus to the next control in tab order after it.
    std::vector<Control*> all = f->TabOrder(true);
    auto it = std::find(all.begin(), all.end(), this);
    // The search runs forward only and does not wrap, so a label with no focusable control after
    // it leaves the focus alone.
    if (it == all.end()) return;
    for (++it; it != all.end(); ++it) {
        if ((*it)->CanTakeFocus() && (*it)->TabStop()) {
            f->MoveFocus(*it);
            return;
        }
    }
}

void Control::PaintTree(const Painter& parentClient) const {
    if (!visible_) return;
    Painter own = parentClient.Sub(Rect{left_, top_, width_, height_});
    if (const Form* f = AsForm()) {
        // Forms place themselves on the screen; the parent painter is the whole screen.
        own = Painter(parentClient.Target(), f->Left(), f->Top(),
                      Rect{f->Left(), f->Top(), f->Width(), f->Height()});
    }
    // An empty clip skips the whole subtree, as children are clipped to this area as well.
    if (own.Clip().Empty() && !AsForm()) return;
    Draw(own);
    if (const Container* c = AsContainer()) {
        Rect client = c->ClientRect();
        Painter inner = own.Sub(client);
        if (const Form* f = AsForm()) {
            inner = Painter(parentClient.Target(), f->ClientScreenX(), f->ClientScreenY(),
                            Rect{f->ClientScreenX(), f->ClientScreenY(), client.w, client.h});
        }
        for (const Control* child : c->Children()) child->PaintTree(inner);
    }
}

Container::Container(const Container& o) : Control(o) {}

// Runs before the base destructor; children that outlive the container then find a null parent and
// do not call Remove on a dead object.
Container::~Container() {
    for (Control* c : children_) c->parent_ = nullptr;
    children_.clear();
}

void Container::Add(Control& child) {
    if (&child == this) return;
    // Adding a child again to the same container moves it to the end of the list, and so to the
    // top.
    if (child.parent_) child.parent_->Remove(child);
    child.parent_ = this;
    children_.push_back(&child);
}

void Container::Remove(Control& child) {
    auto it = std::find(children_.begin(), children_.end(), &child);
    if (it == children_.end()) return;
    if (Form* f = ParentForm()) f->ForgetControl(&child);
    children_.erase(it);
    child.parent_ = nullptr;
}

// Depth first: a container is compared before its contents, and the first match wins.
Control* Container::Find(std::string_view name, int index) {
    for (Control* c : children_) {
        if (c->Name() == name && (index < 0 || c->Index() == index)) return c;
        if (Container* k = c->AsContainer())
            if (Control* hit = k->Find(name, index)) return hit;
    }
    return nullptr;
}

Control* Container::HitTest(int sx, int sy) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Control* c = *it;
        // A hidden container hides its children from the mouse too, because its subtree is never
        // entered.
        if (!c->Visible()) continue;
        Rect r = c->ScreenRect();
        if (!r.Contains(sx, sy)) continue;
        if (Container* k = c->AsContainer()) {
            Rect client = k->ClientRect();
            Rect clientScreen{r.x + client.x, r.y + client.y, client.w, client.h};
            // Children are tried only inside the client area. With a frame at (10,5) and client
            // offset (1,1), cell (10,5) is border and returns the frame itself.
            if (clientScreen.Contains(sx, sy))
                if (Control* inner = k->HitTest(sx, sy)) return inner;
        }
        return c;
    }
    return nullptr;
}

}  // namespace forms
