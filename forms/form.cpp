/*
 * Carries a form from loading to unloading and handles its focus, menu shortcuts and painting.
 * Show and ShowModal both load first, then set the visible flag and hand the form to the current
 * Application; ShowModal also waits there in a nested loop. A focus request can be parked in
 * pendingFocus_ until RepairFocus turns it into a MoveFocus, which raises the focus events.
 * FullScreen decides both where the client area lies and which of two looks Draw paints.
 */
#include "forms/form.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/look.h"
#include "forms/menu.h"

namespace forms {

Form::Form(std::string name, std::string caption) : Container(std::move(name)) {
    SetCaption(std::move(caption));
    SetGeometry(0, 0, kScreenHeight, kScreenWidth);
    // Runs this class's own override, so with a current Application HideForm is called for a form
    // not yet shown.
    SetVisible(false);
}

Form::~Form() {
    if (Application* app = Application::Current()) app->FormGone(*this);
    // Menu items are not owned and may outlive the form, so their back pointers are cleared.
    for (MenuItem* m : menus_) m->form_ = nullptr;
}

void Form::EnsureLoaded() {
    if (loaded_ || loading_) return;
    // Both flags are set before the handler runs: a Load that calls Show or EnsureLoaded returns
    // at once instead of recursing, and loading_ still holds if Load calls Unload.
    loading_ = true;
    loaded_ = true;
    if (Load) Load();
    loading_ = false;
}

void Form::SetVisible(bool v) {
    if (v)
        Show();
    else
        Hide();
}

void Form::Show() {
    EnsureLoaded();
    Application* app = Application::Current();
    // The qualified call sets only the flag; the override would call Show again without end.
    Control::SetVisible(true);
    if (app) app->ShowForm(*this);
}

void Form::ShowModal() {
    EnsureLoaded();
    Application* app = Application::Current();
    if (!app) return;
    // Restored afterwards, so a nested ShowModal on the same form leaves the outer one modal.
    bool wasModal = modal_;
    modal_ = true;
    Control::SetVisible(true);
    app->ShowForm(*this);
    app->RunModal(*this);
    modal_ = wasModal;
}

void Form::Hide() {
    Control::SetVisible(false);
    if (Application* app = Application::Current()) app->HideForm(*this);
}

void Form::Unload() {
    Hide();
    // Remembered so that unloading a form that is not loaded raises no event. The focus is dropped
    // below without LostFocus.
    bool was = loaded_;
    loaded_ = false;
    focused_ = nullptr;
    pendingFocus_ = nullptr;
    if (was && Unloaded) Unloaded();
}

void Form::AddMenu(MenuItem& item) {
    if (std::find(menus_.begin(), menus_.end(), &item) != menus_.end()) return;
    item.form_ = this;
    menus_.push_back(&item);
}

bool Form::FireShortcut(const Event& key) {
    for (MenuItem* m : menus_) {
        if (MenuItem* hit = m->FindShortcut(key)) {
            hit->RaiseClick();
            return true;
        }
    }
    return false;
}

bool Form::FullScreen() const {
    return Left() == 0 && Top() == 0 && Width() >= kScreenWidth && Height() >= kScreenHeight;
}

Rect Form::ClientRect() const {
    if (FullScreen()) return Rect{0, 1, Width(), Height() - 1};
    // A 30 by 10 window gives {1, 1, 28, 8}; the max keeps a window smaller than its border from a
    // negative size.
    return Rect{1, 1, std::max(0, Width() - 2), std::max(0, Height() - 2)};
}

int Form::ClientScreenX() const { return Left() + ClientRect().x; }
int Form::ClientScreenY() const { return Top() + ClientRect().y; }

namespace {

// Depth first: a container comes before its children, and they come before its next sibling. The
// sort works on a copy and keeps child order for equal TabIndex. Without all, a hidden or disabled
// container hides its whole subtree, while one that is merely no tab stop is still entered.
void CollectTabOrder(const Container& c, bool all, std::vector<Control*>& out) {
    std::vector<Control*> kids = c.Children();
    std::stable_sort(kids.begin(), kids.end(),
                     [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (Control* k : kids) {
        if (all || (k->InTabOrder() && k->CanTakeFocus())) out.push_back(k);
        if (const Container* sub = k->AsContainer()) {
            if (all || (sub->EffectiveVisible() && sub->EffectiveEnabled()))
                CollectTabOrder(*sub, all, out);
        }
    }
}

}  // namespace

std::vector<Control*> Form::TabOrder(bool all) const {
    std::vector<Control*> out;
    CollectTabOrder(*this, all, out);
    return out;
}

void Form::FocusNext(bool backwards) {
    std::vector<Control*> order = TabOrder();
    if (order.empty()) return;
    // Walk the full order from the focused control, so that a focused control Tab would not
    // stop at (an unchosen option button) still has its place.
    std::vector<Control*> all = TabOrder(true);
    auto it = std::find(all.begin(), all.end(), focused_);
    if (it == all.end()) {
        MoveFocus(backwards ? order.back() : order.front());
        return;
    }
    std::size_t n = all.size();
    std::size_t i = static_cast<std::size_t>(it - all.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        // Adding n before subtracting keeps the unsigned index from wrapping: with n = 4, i = 0
        // and step 1, going backwards gives 3. The last step, n, comes back to the focused control
        // itself.
        Control* c = all[backwards ? (i + n - step) % n : (i + step) % n];
        if (std::find(order.begin(), order.end(), c) != order.end()) {
            MoveFocus(c);
            return;
        }
    }
}

void Form::MoveFocus(Control* c) {
    if (c == focused_) return;
    Control* old = focused_;
    // Set before the events, so a LostFocus handler already sees the new control, and a handler
    // that moves the focus again is noticed by the check below, which then skips the outdated
    // GotFocus.
    focused_ = c;
    pendingFocus_ = nullptr;
    if (old) {
        old->FocusChanged(false);
        if (old->LostFocus) old->LostFocus();
    }
    // A LostFocus handler may itself have moved the focus on.
    if (focused_ != c) return;
    if (c) {
        c->FocusChanged(true);
        if (c->GotFocus) c->GotFocus();
    }
}

void Form::RepairFocus() {
    if (pendingFocus_) {
        Control* want = pendingFocus_;
        // A request is used up even when its control cannot take the focus; the old focus is then
        // checked as usual.
        pendingFocus_ = nullptr;
        if (want->CanTakeFocus()) {
            MoveFocus(want);
            return;
        }
    }
    if (focused_ && focused_->CanTakeFocus()) return;
    std::vector<Control*> order = TabOrder();
    if (order.empty()) {
        if (focused_) MoveFocus(nullptr);
        return;
    }
    if (focused_) {
        // Move on from where the focus was, in tab order.
        std::vector<Control*> all = TabOrder(true);
        auto it = std::find(all.begin(), all.end(), focused_);
        if (it != all.end()) {
            // Searches forward without wrapping; when nothing follows, the first control in tab
            // order gets the focus. With A, B, C, losing B leads to C, and losing C leads to A.
            for (auto j = it + 1; j != all.end(); ++j)
                if (std::find(order.begin(), order.end(), *j) != order.end()) {
                    MoveFocus(*j);
                    return;
                }
        }
    }
    MoveFocus(order.front());
}

// Compares addresses without dereferencing c, and raises no focus events.
void Form::ForgetControl(const Control* c) {
    if (focused_ == c) focused_ = nullptr;
    if (pendingFocus_ == c) pendingFocus_ = nullptr;
    if (reinterpret_cast<const Control*>(defaultButton_) == c) defaultButton_ = nullptr;
    if (reinterpret_cast<const Control*>(cancelButton_) == c) cancelButton_ = nullptr;
}

void Form::Draw(Painter& p) const {
    std::uint8_t bg = static_cast<std::uint8_t>(BackColor());
    if (FullScreen()) {
        p.Fill(0, 1, Width(), Height() - 1, U' ', static_cast<std::uint8_t>(ForeColor()), bg);
        Application* app = Application::Current();
        if (!menus_.empty() && app) {
            app->Menus().DrawBar(p.Target(), *this);
        } else {
            p.Fill(0, 0, Width(), 1, U' ', look::kMenuFg, look::kMenuBg);
            AccessCaption cap = ParseAccessCaption(Caption(), false);
            int w = std::min<int>(static_cast<int>(cap.text.size()), Width());
            p.Cells((Width() - w) / 2, 0, cap.text, look::kMenuFg, look::kMenuBg, w);
        }
        return;
    }
    Application* app = Application::Current();
    bool active = app && app->ActiveForm() == this;
    // Drop shadow to the right and below, then the window itself.
    Painter screen(p.Target(), 0, 0, Rect{0, 0, kScreenWidth, kScreenHeight});
    // The shadow lies outside the window, hence a painter over the whole screen. For a 30 by 10
    // form at column 10, row 5, the strips start at (12, 15) and (40, 6).
    screen.Shade(Left() + 2, Top() + Height(), Width(), 1);
    screen.Shade(Left() + Width(), Top() + 1, 2, Height());
    p.Fill(0, 0, Width(), Height(), U' ', static_cast<std::uint8_t>(ForeColor()), bg);
    std::uint8_t frameFg = active ? look::kWindowFrameFg : look::kInactiveFrameFg;
    p.Box(0, 0, Width(), Height(), frameFg, bg, active ? BoxStyle::Double : BoxStyle::Single);
    AccessCaption cap = ParseAccessCaption(Caption(), false);
    // Leaves out two corners and a blank on either side of the caption. At width 30, a 10-cell
    // caption has blanks at columns 9 and 20 and text in 10 to 19.
    int room = Width() - 4;
    if (room > 0 && !cap.text.empty()) {
        int w = std::min<int>(static_cast<int>(cap.text.size()), room);
        int x = (Width() - w - 2) / 2;
        p.Put(x, 0, U' ', frameFg, bg);
        p.Cells(x + 1, 0, cap.text, active ? look::kWindowTitleFg : look::kInactiveFrameFg, bg, w);
        p.Put(x + 1 + w, 0, U' ', frameFg, bg);
    }
}

}  // namespace forms
