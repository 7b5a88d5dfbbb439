#pragma once
// Laying out a window's controls: from its table of positions, or one by one with the main
// window's colours.
#include <string>

#include "forms/control.h"
#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/text_box.h"

namespace ui {

// Places `c` in `parent` at (top, left, height, width), next in tab order.
inline void Place(forms::Container& parent, forms::Control& c, int top, int left, int height,
                  int width, int& tab) {
    c.SetGeometry(top, left, height, width);
    c.SetTabIndex(tab++);
    parent.Add(c);
}

// The main window's colours and its way of placing each kind of control inside a container.
// Character 17 and 16 of the PC character set are the left- and right-pointing triangles of
// the step and header buttons.
inline const std::string kLeftTriangle(1, '\x11');
inline const std::string kRightTriangle(1, '\x10');
inline constexpr int kTextBoxBack = 15;
inline constexpr int kTextBoxFore = 0;
inline constexpr int kWindowBack = 7;

inline void PlaceTextBox(forms::Container& in, forms::TextBox& t, int top, int left, int height,
                         int width) {
    t.SetGeometry(top, left, height, width);
    t.SetBackColor(kTextBoxBack);
    t.SetForeColor(kTextBoxFore);
    in.Add(t);
}

inline void PlaceButton(forms::Container& in, forms::CommandButton& b, const std::string& caption,
                        int top, int left, int height, int width) {
    b.SetCaption(caption);
    b.SetGeometry(top, left, height, width);
    in.Add(b);
}

// A control with a caption (a label, a frame, an option button, a check box) in the window's
// colours; an option or check box may stand on the text boxes' background instead.
template <class Captioned>
void PlaceChoice(forms::Container& in, Captioned& c, const char* caption, int top, int left,
                 int height, int width, int back = kWindowBack) {
    c.SetCaption(caption);
    c.SetGeometry(top, left, height, width);
    c.SetBackColor(back);
    c.SetForeColor(0);
    in.Add(c);
}

inline void PlaceLabel(forms::Container& in, forms::Label& l, const char* caption, int top,
                       int left, int height, int width) {
    PlaceChoice(in, l, caption, top, left, height, width);
}

inline void PlaceFrame(forms::Container& in, forms::Frame& f, const char* caption, int top,
                       int left, int height, int width) {
    PlaceChoice(in, f, caption, top, left, height, width);
}

// Selects the whole text of a box, as a box the user moves into shows it.
inline void SelectWholeText(forms::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

}  // namespace ui
