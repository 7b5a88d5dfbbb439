#pragma once
// The board for the keyboard: a control that lies over the 64 square labels and takes the
// focus like any other (Tab reaches it, a click on the board gives it the focus). While it has
// the focus a square cursor is drawn as brackets around one square; the arrow keys move it
// and Enter or Space act as a click on that square. Mouse presses on the board are handed to
// the square under the pointer, so the labels' MouseDown serves both ways in.
#include <functional>

#include "forms/control.h"
#include "forms/control_array.h"
#include "forms/label.h"

namespace ui {

class BoardCursor : public forms::Control {
public:
    explicit BoardCursor(std::string name = "picBoard");

    // The square labels the cursor lies over (index = square number, 0 = a8, 63 = h1).
    void Attach(forms::ControlArray<forms::Label>& squares);

    int CursorSquare() const { return cursor_; }
    void SetCursorSquare(int square);
    // The board turned round: the arrows and the mouse follow the squares as they are shown.
    void SetFlipped(bool flipped) { flipped_ = flipped; }

    // Esc on the board while a piece is picked up: when set and it answers true, the key is
    // used (the owner cancels the pick-up).
    std::function<bool()> EscapePressed;
    // Any other key the cursor does not use; answers whether the owner used it.
    std::function<bool(char32_t key)> OtherKey;

    void Draw(forms::Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const forms::Event& e) override;
    void HandleMouse(const forms::Event& e, int x, int y) override;
    bool Caret(int& x, int& y) const override;

private:
    // A click on square s, as the mouse would give it.
    void ClickSquare(int s);

    forms::ControlArray<forms::Label>* squares_ = nullptr;
    int cursor_ = 52;  // e2: where a game's first move usually starts
    bool flipped_ = false;
};

// The place on screen (row * 8 + column, from the top left) of square s (0 = a8); a flipped
// board shows the squares in the opposite order, so the mapping is its own inverse.
inline int BoardCellOfSquare(int s, bool flipped) { return flipped ? 63 - s : s; }

// The square of a cell of the board, counted from the board's top-left cell, or -1.
int BoardSquareAt(int x, int y, bool flipped = false);

}  // namespace ui
