#pragma once
// Choice controls. OptionButton: one chosen per container; choosing one clears the others of
// the same container. CheckBox: Value 0 (clear) or 1 (checked). Choosing from code raises
// Click only when the value changes; a click by the user always raises Click.
#include "forms/control.h"

namespace forms {

class OptionButton : public Control {
public:
    explicit OptionButton(std::string name = {}, std::string caption = {});
    // A copy starts unchosen, so that a container never holds two chosen buttons.
    OptionButton(const OptionButton& other);

    bool Value() const { return value_; }
    // true chooses this button and clears the others of its container.
    void SetValue(bool v);

    void Draw(Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const Event& e) override;
    void HandleMouse(const Event& e, int x, int y) override;
    bool Caret(int& x, int& y) const override;
    void AccessKeyPressed() override;
    bool InTabOrder() const override;

    // Other option buttons of the same container, in tab order.
    std::vector<OptionButton*> Group() const;

private:
    void Choose(bool byUser);
    bool value_ = false;
};

class CheckBox : public Control {
public:
    explicit CheckBox(std::string name = {}, std::string caption = {});
    CheckBox(const CheckBox& other) = default;

    int Value() const { return value_; }
    // 0 or 1 (other values count as 1).
    void SetValue(int v);

    void Draw(Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const Event& e) override;
    void HandleMouse(const Event& e, int x, int y) override;
    bool Caret(int& x, int& y) const override;
    void AccessKeyPressed() override;

private:
    void Toggle();
    int value_ = 0;
};

}  // namespace forms
