/*
 * Draws the two containers and turns mouse presses on them into clicks. Frame::Draw fills the
 * area, lays the box over it, then writes the status and the caption into the top border; the
 * status is placed first because it decides how much room the caption keeps.
 */
#include "forms/frame.h"

#include <algorithm>

#include "forms/display_text.h"
#include "forms/look.h"

namespace forms {

namespace {
void ClickOnPress(Control& c, const Event& e) {
    if (e.button != kLeftButton) return;
    if (e.action == MouseAction::Press) c.RaiseClick();
    if (e.action == MouseAction::DoubleClick) {
        // A double click raises Click as well, before DblClick; releases raise nothing.
        c.RaiseClick();
        c.RaiseDblClick();
    }
}
}  // namespace

Frame::Frame(std::string name, std::string caption) : Container(std::move(name)) {
    SetCaption(std::move(caption));
    // The frame itself takes no stop in the tab order.
    SetTabStop(false);
}

Rect Frame::ClientRect() const {
    // A frame less than two cells wide or high gets an empty client area, not a negative one.
    return Rect{1, 1, std::max(0, Width() - 2), std::max(0, Height() - 2)};
}

void Frame::Draw(Painter& p) const {
    bool enabled = EffectiveEnabled();
    std::uint8_t fg = static_cast<std::uint8_t>(enabled ? ForeColor() : look::kDisabledFg);
    std::uint8_t bg = static_cast<std::uint8_t>(BackColor());
    p.Fill(0, 0, Width(), Height(), U' ', fg, bg);
    p.Box(0, 0, Width(), Height(), fg, bg);
    AccessCaption cap = ParseAccessCaption(Caption());
    // Both corners and a blank on each side of the caption are taken off.
    int room = Width() - 4;
    const std::u32string status = DisplayCodePoints(status_);
    const int statusCells = std::min<int>(static_cast<int>(status.size()), std::max(room - 2, 0));
    if (statusCells > 0) {
        const int x = Width() - 2 - statusCells;
        p.Put(x - 1, 0, U' ', fg, bg);
        p.Cells(x, 0, status, fg, bg, statusCells);
        p.Put(x + statusCells, 0, U' ', fg, bg);
        // Takes off the status, its two blanks and one cell of border line. At width 20, a status
        // of 7 cells starts at x = 11 and leaves the caption 16 - 10 = 6 cells, columns 2 to 7. A
        // status that fills its limit leaves -1, and the caption is not drawn.
        room -= statusCells + 3;
    }
    if (room > 1 && static_cast<int>(cap.text.size()) > room) {
        // Too long: its end, which tells one file's name from another, after an ellipsis.
        cap.text = U"\u2026" + cap.text.substr(cap.text.size() - static_cast<std::size_t>(room - 1));
        // The position was counted in the uncut text and would now mark a wrong letter.
        cap.accessPos = -1;
    }
    if (room > 0 && !cap.text.empty()) {
        int len = std::min<int>(static_cast<int>(cap.text.size()), room);
        p.Put(1, 0, U' ', fg, bg);
        p.Caption(2, 0, cap, fg, bg, enabled ? 4 : fg, len);
        p.Put(2 + len, 0, U' ', fg, bg);
    }
}

void Frame::HandleMouse(const Event& e, int, int) { ClickOnPress(*this, e); }

PictureBox::PictureBox(std::string name) : Container(std::move(name)) { SetTabStop(false); }

void PictureBox::Draw(Painter& p) const {
    p.Fill(0, 0, Width(), Height(), U' ', static_cast<std::uint8_t>(ForeColor()),
           static_cast<std::uint8_t>(BackColor()));
}

void PictureBox::HandleMouse(const Event& e, int, int) { ClickOnPress(*this, e); }

}  // namespace forms
