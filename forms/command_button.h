#pragma once
// A push button. Enter on the form presses the Default button, Esc the Cancel button; Enter or
// Space presses the button that has the focus; a click presses it.
#include "forms/control.h"

namespace forms {

class CommandButton : public Control {
public:
    explicit CommandButton(std::string name = {}, std::string caption = {});
    CommandButton(const CommandButton& other);
    ~CommandButton() override;

    bool Default() const;
    bool Cancel() const;
    // Makes this the form's Default (Cancel) button; false clears it when it is this one.
    // The button must be placed on its form first.
    void SetDefault(bool v);
    void SetCancel(bool v);

    // Raises Click when the button is shown and enabled.
    void Press();

    void Draw(Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const Event& e) override;
    void HandleMouse(const Event& e, int x, int y) override;
    bool Caret(int& x, int& y) const override;
    void AccessKeyPressed() override { Press(); }
};

}  // namespace forms
