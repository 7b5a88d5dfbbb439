#pragma once
// HScrollBar: a horizontal scroll bar with Min, Max, Value, SmallChange and LargeChange.
// The arrows move by SmallChange, a click on the track by LargeChange, the thumb can be
// dragged, and with the focus the arrow keys, Page keys, Home and End move it. Change is
// raised on every step that changes Value, whether by input or by code.
// Also the drawing and mouse handling shared with the scroll bars inside text boxes and lists.
#include "forms/control.h"
#include "forms/scroll_model.h"

namespace forms {

// Draws a bar of length cells at (x, y), across when horizontal, downwards otherwise.
void DrawScrollBar(const Painter& p, int x, int y, int length, bool horizontal,
                   const ScrollModel& model, bool focused);

// Mouse on a bar: a press on an arrow or the track steps, a press on the thumb starts a drag
// that follows the pointer until the button is released.
class ScrollBarMouse {
public:
    // pos: cell along the bar (0 = first arrow). Returns the value the bar should take.
    int Apply(const ScrollModel& model, MouseAction action, int pos, int length);
    bool Dragging() const { return dragging_; }

private:
    bool dragging_ = false;
};

class HScrollBar : public Control {
public:
    explicit HScrollBar(std::string name = {});
    HScrollBar(const HScrollBar& other) = default;

    int Min() const { return model_.min; }
    int Max() const { return model_.max; }
    int Value() const { return model_.value; }
    int SmallChange() const { return model_.smallChange; }
    int LargeChange() const { return model_.largeChange; }
    // Values outside Min..Max are brought into the range. A range that no longer holds
    // Value moves Value into it (raising Change).
    void SetMin(int v);
    void SetMax(int v);
    void SetValue(int v);
    void SetSmallChange(int v) { model_.smallChange = v < 1 ? 1 : v; }
    void SetLargeChange(int v) { model_.largeChange = v < 1 ? 1 : v; }

    void Draw(Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const Event& e) override;
    void HandleMouse(const Event& e, int x, int y) override;
    bool Caret(int& x, int& y) const override;

private:
    ScrollModel model_;
    ScrollBarMouse mouse_;
};

}  // namespace forms
