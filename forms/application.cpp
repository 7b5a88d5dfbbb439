/*
 * Keeps the list of shown forms, draws it and passes the backend's events to a form or control.
 * Run and RunModal both alternate Render and WaitAndDispatch, so a modal form opened from a
 * handler runs a loop nested in the outer Dispatch. shown_ runs from bottom to top, and its last
 * visible form is the active one, which gets the keys. Handlers may destroy forms and controls;
 * FormGone and ControlGone must then be called so that the mouse capture, the menus and a dispatch
 * in progress drop their pointers.
 */
#include "forms/application.h"

#include <algorithm>
#include <exception>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/look.h"
#include "forms/menu.h"
#include "forms/message_box.h"

namespace forms {

namespace {
// The instance constructed last. Each one remembers its predecessor and puts it back when
// destroyed, so applications can nest.
Application* g_current = nullptr;

int ShiftMask(const Event& e) {
    return (e.shift ? kShiftMask : 0) | (e.ctrl ? kCtrlMask : 0) | (e.alt ? kAltMask : 0);
}
}  // namespace

Application::Application(Backend& backend)
    : backend_(&backend), previous_(g_current), menus_(new MenuController) {
    g_current = this;
}

Application::~Application() {
    delete menus_;
    menus_ = nullptr;
    if (g_current == this) g_current = previous_;
}

Application* Application::Current() { return g_current; }

int Application::Run() {
    while (!quitting_) {
        bool anyVisible = std::any_of(shown_.begin(), shown_.end(),
                                      [](Form* f) { return f->Visible(); });
        // Hiding the last visible form therefore ends Run, even without a call to Quit.
        if (!anyVisible) break;
        Render();
        WaitAndDispatch();
    }
    return 0;
}

void Application::DoEvents() {
    // Bounded so that a backend that never runs dry cannot keep the caller forever.
    for (int i = 0; i < 10000 && !quitting_; ++i) {
        Event e = backend_->NextEvent(0);
        if (e.kind == Event::Kind::None) break;
        Dispatch(e);
    }
    Render();
}

void Application::Quit() {
    // Only sets the flag: the caller carries on, and the loops end when control gets back to them.
    quitting_ = true;
    if (menus_) menus_->Close();
}

void Application::SetMousePointer(int shape) {
    mousePointer_ = shape;
    PointerShape s = PointerShape::Default;
    // Other shapes show as the default pointer, while mousePointer_ keeps the number as given.
    if (shape == 10) s = PointerShape::UpArrow;
    if (shape == 12) s = PointerShape::NoDrop;
    backend_->SetPointerShape(s);
}

Form* Application::ActiveForm() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if ((*it)->Visible()) return *it;
    return nullptr;
}

void Application::ShowForm(Form& f) {
    auto it = std::find(shown_.begin(), shown_.end(), &f);
    if (it != shown_.end()) {
        // A modal form stays above the forms that were shown before it.
        if (it + 1 != shown_.end() && !ActiveForm()->IsModal()) {
            shown_.erase(it);
            shown_.push_back(&f);
        }
    } else {
        Form* top = ActiveForm();
        if (top && top->IsModal() && !f.IsModal()) {
            // A modeless form shown from a modal one goes below it.
            auto pos = std::find(shown_.begin(), shown_.end(), top);
            // Takes the place of the modal form and moves it up by one: [A, M] with M modal
            // becomes [A, f, M].
            shown_.insert(pos, &f);
        } else {
            shown_.push_back(&f);
        }
    }
    if (menus_->IsOpen()) menus_->Close();
    f.RepairFocus();
}

void Application::HideForm(Form& f) {
    auto it = std::find(shown_.begin(), shown_.end(), &f);
    if (it == shown_.end()) return;
    shown_.erase(it);
    if (menus_->OpenForm() == &f) menus_->Close();
    // Otherwise the next drag or release would still go to a control of the hidden form.
    if (mouseCapture_ && mouseCapture_->ParentForm() == &f) mouseCapture_ = nullptr;
}

void Application::RunModal(Form& f) {
    // Visible is asked of f on each round, so f must stay alive until RunModal returns, even if a
    // handler takes it out of shown_.
    while (!quitting_ && f.Visible() &&
           std::find(shown_.begin(), shown_.end(), &f) != shown_.end()) {
        Render();
        WaitAndDispatch();
    }
    // Takes the closed form off the screen at once, as the caller may work on for a while before
    // the next Render.
    if (!quitting_) Render();
}

void Application::FormGone(Form& f) {
    HideForm(f);
    // HideForm returns early for a form that is not in shown_, so the menus are told separately.
    menus_->FormGone(&f);
}

void Application::ControlGone(const Control* c) {
    if (mouseCapture_ == c) mouseCapture_ = nullptr;
    // The address is kept for comparison only and is never followed. Outside a dispatch nobody
    // holds a target, so nothing is noted.
    if (dispatchDepth_ > 0) gone_.push_back(c);
}

bool Application::Gone(const Control* c, std::size_t since) const {
    return std::find(gone_.begin() + static_cast<std::ptrdiff_t>(since), gone_.end(), c) !=
           gone_.end();
}

void Application::DrawDesktop() {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            screen_.Put(x, y, look::kDesktopChar, look::kDesktopFg, look::kDesktopBg);
}

void Application::Render() {
    DrawDesktop();
    Painter whole(screen_, 0, 0, Rect{0, 0, kScreenWidth, kScreenHeight});
    // Drawn from bottom to top, so later forms cover earlier ones; the menus come last and lie
    // over them all.
    for (Form* f : shown_) f->PaintTree(whole);
    menus_->DrawDropDowns(screen_);
    PlaceCursor();
    backend_->Present(screen_);
}

void Application::PlaceCursor() {
    Form* f = ActiveForm();
    Control* c = f ? f->ActiveControl() : nullptr;
    int x = 0, y = 0;
    if (!menus_->IsOpen() && c && c->EffectiveVisible() && c->Caret(x, y)) {
        Rect r = c->ScreenRect();
        int sx = r.x + x, sy = r.y + y;
        // Only where the caret can be seen: inside the control and the form's client area.
        Rect client{f->ClientScreenX(), f->ClientScreenY(), f->ClientRect().w, f->ClientRect().h};
        if (r.Contains(sx, sy) && client.Contains(sx, sy) && Screen::Inside(sx, sy)) {
            backend_->SetCursor(sx, sy);
            return;
        }
    }
    backend_->SetCursor(-1, -1);
}

void Application::Dispatch(const Event& e) {
    ++dispatchDepth_;
    try {
        switch (e.kind) {
            case Event::Kind::Key:
                DispatchKey(e);
                break;
            case Event::Kind::Mouse:
                DispatchMouse(e);
                break;
            case Event::Kind::Quit:
                // The first signal is kept when more arrive during the shutdown.
                if (quitSignal_ == 0) quitSignal_ = e.signal;
                // A QuitRequested handler replaces the call to Quit, so the program goes on unless
                // the handler itself quits.
                if (QuitRequested)
                    QuitRequested();
                else
                    Quit();
                break;
            case Event::Kind::Resize:
            case Event::Kind::None:
                break;
        }
    } catch (const std::exception& ex) {
        ShowHandlerFailure(ex.what());
    } catch (...) {
        ShowHandlerFailure("Unexpected failure");
    }
    if (AfterEvent && !quitting_) AfterEvent();
    // Only the outermost dispatch clears the list. A nested one, run by a modal form inside a
    // handler, must leave its entries for the outer dispatch, which may still ask Gone about its
    // target.
    if (--dispatchDepth_ == 0) gone_.clear();
}

void Application::WaitAndDispatch() {
    const bool polling = Poll && PollIntervalMs >= 0;
    Dispatch(backend_->NextEvent(polling ? PollIntervalMs : -1));
    // Poll is tested again because the event just handled may have cleared it. It runs after each
    // event, not only after a wait that timed out, so it can come more often than PollIntervalMs.
    if (!polling || quitting_ || !Poll) return;
    try {
        Poll();
    } catch (const std::exception& ex) {
        ShowHandlerFailure(ex.what());
    } catch (...) {
        ShowHandlerFailure("Unexpected failure");
    }
}

void Application::ShowHandlerFailure(const char* what) {
    // A failure that escaped a handler is reported and the program goes on.
    if (!quitting_) MsgBox(what, kMbOkOnly, Title);
}

void Application::DispatchKey(const Event& e) {
    if (menus_->IsOpen()) {
        // An open menu gets every key, including those it has no use for.
        menus_->HandleKey(e);
        return;
    }
    Form* f = ActiveForm();
    if (!f) return;
    f->RepairFocus();
    // The first taker ends the search. Tab, Enter and Escape reach their form-wide meaning below
    // only if the focused control declines them, so a control that returns true for Enter keeps
    // the default button from being pressed.
    if (f->FireShortcut(e)) return;
    if (menus_->TryOpen(*f, e)) return;
    if (f->KeyPreview && f->KeyPreview(e)) return;
    Control* focused = f->ActiveControl();
    if (focused && focused->EffectiveEnabled() && focused->HandleKey(e)) return;
    bool plain = !e.ctrl && !e.alt;
    if (e.key == kKeyTab && !e.ctrl && !e.alt) {
        f->FocusNext(e.shift);
        return;
    }
    if (e.key == kKeyEnter && plain && !e.shift) {
        if (CommandButton* b = f->DefaultButton()) b->Press();
        return;
    }
    if (e.key == kKeyEscape && plain && !e.shift) {
        if (CommandButton* b = f->CancelButton()) b->Press();
        return;
    }
    if (e.alt && !e.ctrl && e.key < 0x80) {
        char32_t k = FoldKey(e.key);
        // The first match in tab order wins; a second control with the same key is reached only
        // while the first is hidden or disabled.
        for (Control* c : f->TabOrder(true)) {
            if (c->AccessKey() == k && c->EffectiveVisible() && c->EffectiveEnabled()) {
                c->AccessKeyPressed();
                return;
            }
        }
    }
}

void Application::DispatchMouse(const Event& e) {
    if (mouseCapture_ && (e.action == MouseAction::Drag || e.action == MouseAction::Release)) {
        Control* c = mouseCapture_;
        // Released before the handler runs, since that may open a modal form whose own mouse
        // events must not go to the old control.
        if (e.action == MouseAction::Release) mouseCapture_ = nullptr;
        Rect r = c->ScreenRect();
        // The position may lie outside the control, even below zero, because the pointer can leave
        // it during a drag.
        c->HandleMouse(e, e.x - r.x, e.y - r.y);
        return;
    }
    if (e.action == MouseAction::Release || e.action == MouseAction::Drag) return;
    Form* f = ActiveForm();
    if (!f) return;
    if (menus_->HandleMouse(*f, e)) return;
    // The topmost form under the pointer; a modal form keeps the others from being used.
    Form* under = nullptr;
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if ((*it)->Visible() && (*it)->ScreenRect().Contains(e.x, e.y)) {
            under = *it;
            break;
        }
    const bool press = e.action == MouseAction::Press || e.action == MouseAction::DoubleClick;
    // A press on the bare desktop counts as outside too, as under is then null.
    if (under != f && f->IsModal() && press && f->PressedOutside) {
        f->PressedOutside();
        return;
    }
    if (!under) return;
    if (under != f) {
        // Only a plain press brings a lower form up; the same press then goes on to the control it
        // hit there.
        if (f->IsModal() || e.action != MouseAction::Press) return;
        ShowForm(*under);
        f = under;
    }
    Rect client{f->ClientScreenX(), f->ClientScreenY(), f->ClientRect().w, f->ClientRect().h};
    if (!client.Contains(e.x, e.y)) return;
    // Only a control destroyed from here on is the target gone: one destroyed earlier in an
    // outer handler (a message box asked before this one) may have left its address to a new
    // control, such as the button of the box now shown.
    const std::size_t goneMark = gone_.size();
    Control* target = f->HitTest(e.x, e.y);
    if (!target) target = f;
    if (!target->EffectiveEnabled()) return;
    Rect r = target->ScreenRect();
    int lx = e.x - r.x, ly = e.y - r.y;
    if (e.action == MouseAction::WheelUp || e.action == MouseAction::WheelDown) {
        // The wheel neither moves the focus nor captures the mouse.
        target->HandleMouse(e, lx, ly);
        return;
    }
    if (target != f && target->CanTakeFocus()) f->MoveFocus(target);
    // Moving the focus and raising the mouse-down event may each run a handler that destroys the
    // target, so it is checked after both.
    if (Gone(target, goneMark)) return;
    target->RaiseMouseDown(e.button, ShiftMask(e), lx, ly);
    if (Gone(target, goneMark)) return;
    // Set before HandleMouse, so that ControlGone can clear it if the target is destroyed in
    // there; set afterwards it could point to a dead control.
    if (e.action == MouseAction::Press) mouseCapture_ = target;
    target->HandleMouse(e, lx, ly);
}

}  // namespace forms
