#pragma once
// Laying out a window's controls from its table of positions.
#include "forms/control.h"

namespace ui {

// Places `c` in `parent` at (top, left, height, width), next in tab order.
inline void Place(forms::Container& parent, forms::Control& c, int top, int left, int height,
                  int width, int& tab) {
    c.SetGeometry(top, left, height, width);
    c.SetTabIndex(tab++);
    parent.Add(c);
}

}  // namespace ui
