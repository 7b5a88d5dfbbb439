#pragma once
// A form: a top-level window. A form of the full screen (Left 0, Top 0, Width 80, Height 25)
// shows its menu bar (or, without menus, its caption) on row 0 and keeps rows 1..24 as its
// client area; any other form is a framed window with its caption in the top border and its
// client area inside the border.
#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class Application;
class CommandButton;
class MenuItem;

class Form : public Container {
public:
    explicit Form(std::string name = {}, std::string caption = {});
    ~Form() override;

    // Load fires once: on the first Show, or on EnsureLoaded() (call it before a caller first
    // touches the form's controls, as "referencing" the form). After Unload it fires again.
    std::function<void()> Load;
    // Raised by Unload, after the form is hidden.
    std::function<void()> Unloaded;
    // Raised when the form is modal and the mouse is pressed outside it; a drop-down list uses
    // it to close, as lists do in every toolkit. Dialogs leave it empty and keep the click out.
    std::function<void()> PressedOutside;

    void EnsureLoaded();
    bool IsLoaded() const { return loaded_; }

    // Modeless: shows the form on top and returns.
    void Show();
    // Modal: shows the form on top and runs a nested event loop until the form is hidden
    // (or the application quits); then the caller continues.
    void ShowModal();
    void Hide();
    // Hides the form and marks it unloaded, so the next Show fires Load again.
    void Unload();
    bool IsModal() const { return modal_; }

    void SetVisible(bool v) override;

    // Menu bar: top-level items in order. Items are not owned.
    void AddMenu(MenuItem& item);
    const std::vector<MenuItem*>& Menus() const { return menus_; }
    // Raises Click of the enabled item (visible or not) whose shortcut is this key.
    bool FireShortcut(const Event& key);
    // Sees each key after the menu shortcuts and before the focused control; answers whether
    // it used the key. Keys of the window as a whole (not of one control) are taken here.
    std::function<bool(const Event& key)> KeyPreview;

    // The control holding the focus (nullptr when none).
    Control* ActiveControl() const { return focused_; }
    // Buttons pressed by Enter and Esc (set through CommandButton::SetDefault/SetCancel).
    CommandButton* DefaultButton() const { return defaultButton_; }
    CommandButton* CancelButton() const { return cancelButton_; }
    void SetDefaultButton(CommandButton* b) { defaultButton_ = b; }
    void SetCancelButton(CommandButton* b) { cancelButton_ = b; }

    bool FullScreen() const;
    Rect ClientRect() const override;
    // Screen cell of client (0,0).
    int ClientScreenX() const;
    int ClientScreenY() const;

    // Focus by tab order: the controls that Tab visits, in order (siblings by TabIndex, a
    // container's children where the container stands). With all = true every control is
    // listed, focusable or not.
    std::vector<Control*> TabOrder(bool all = false) const;
    void FocusNext(bool backwards);
    // Moves the focus (raising LostFocus and GotFocus); nullptr clears it.
    void MoveFocus(Control* c);
    // Makes sure the focus is on a control that can hold it, else moves it on in tab order.
    void RepairFocus();

    void Draw(Painter& p) const override;
    Form* AsForm() override { return this; }
    const Form* AsForm() const override { return this; }

    // Used by Control::SetFocus while the form is not shown.
    void RequestFocus(Control* c) { pendingFocus_ = c; }
    // Forgets a control that goes away.
    void ForgetControl(const Control* c);

private:
    friend class Application;
    friend class MenuItem;
    bool loaded_ = false;
    bool loading_ = false;
    bool modal_ = false;
    std::vector<MenuItem*> menus_;
    Control* focused_ = nullptr;
    Control* pendingFocus_ = nullptr;
    CommandButton* defaultButton_ = nullptr;
    CommandButton* cancelButton_ = nullptr;
};

}  // namespace forms
