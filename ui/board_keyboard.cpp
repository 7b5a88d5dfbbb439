// The keyboard board: a focusable control over the square labels that draws the square
// cursor, moves it with the arrow keys and turns Enter and Space, and mouse presses, into
// the MouseDown of the square concerned.
#include "ui/board_keyboard.h"

#include <algorithm>

#include "forms/event.h"
#include "ui/main_window.h"

namespace ui {
namespace {

constexpr int kCellsPerSquare = 3;

// Brackets that stand out on the square's colour: dark red on light squares, yellow on dark.
std::uint8_t MarkColour(int back) {
    const bool light = back == 7 || back >= 8;
    if (light) return back == 12 ? 0 : 4;
    return back == 6 ? 15 : 14;
}

}  // namespace

int BoardSquareAt(int x, int y, bool flipped) {
    if (x < 0 || y < 0 || y > 7 || x >= 8 * kCellsPerSquare) return -1;
    return BoardCellOfSquare(y * 8 + x / kCellsPerSquare, flipped);
}

BoardCursor::BoardCursor(std::string name) : forms::Control(std::move(name)) {
    SetGeometry(0, 0, 8, 8 * kCellsPerSquare);
    // A press on the board is a press on the square under the pointer.
    MouseDown = [this](int button, int shift, int x, int y) {
        const int s = BoardSquareAt(x, y, flipped_);
        if (s < 0 || !squares_) return;
        cursor_ = s;
        (*squares_)[s].RaiseMouseDown(button, shift, x % kCellsPerSquare, 0);
    };
}

void BoardCursor::Attach(forms::ControlArray<forms::Label>& squares) { squares_ = &squares; }

void BoardCursor::SetCursorSquare(int square) {
    if (square >= 0 && square < 64) cursor_ = square;
}

void BoardCursor::ClickSquare(int s) {
    if (squares_) (*squares_)[s].RaiseMouseDown(forms::kLeftButton, 0, 1, 0);
}

bool BoardCursor::HandleKey(const forms::Event& e) {
    if (e.ctrl || e.alt) return false;
    // The arrows move over the squares as they are shown.
    const int cell = BoardCellOfSquare(cursor_, flipped_);
    int row = cell / 8;
    int col = cell % 8;
    switch (e.key) {
        case forms::kKeyUp: row = std::max(row - 1, 0); break;
        case forms::kKeyDown: row = std::min(row + 1, 7); break;
        case forms::kKeyLeft: col = std::max(col - 1, 0); break;
        case forms::kKeyRight: col = std::min(col + 1, 7); break;
        case forms::kKeyHome: col = 0; break;
        case forms::kKeyEnd: col = 7; break;
        case forms::kKeyEnter:
        case U' ':
            if (e.shift && e.key == forms::kKeyEnter) return false;
            ClickSquare(cursor_);
            return true;
        case forms::kKeyEscape:
            return EscapePressed && EscapePressed();
        default: return OtherKey && OtherKey(e.key);
    }
    cursor_ = BoardCellOfSquare(row * 8 + col, flipped_);
    return true;
}

void BoardCursor::HandleMouse(const forms::Event&, int, int) {}

void BoardCursor::Draw(forms::Painter& p) const {
    if (!HasFocus() || !squares_) return;
    const forms::Label& square = (*squares_)[cursor_];
    const int cell = BoardCellOfSquare(cursor_, flipped_);
    const int x = (cell % 8) * kCellsPerSquare;
    const int y = cell / 8;
    const auto back = static_cast<std::uint8_t>(square.BackColor());
    const std::uint8_t mark = MarkColour(back);
    p.Put(x, y, U'[', mark, back);
    p.Put(x + kCellsPerSquare - 1, y, U']', mark, back);
}

bool BoardCursor::Caret(int& x, int& y) const {
    const int cell = BoardCellOfSquare(cursor_, flipped_);
    x = (cell % 8) * kCellsPerSquare + 1;
    y = cell / 8;
    return true;
}

// ---- in the main window ----

void MainWindow::InstallBoardKeyboard() {
    // Over the square labels, so that it is the control a press on the board reaches.
    Board.AddCursor(Annotrix);
    Board.picBoard.EscapePressed = [this] {
        if (!state_.PieceSelected) return false;
        OnCancelMove();
        return true;
    };
    Board.picBoard.OtherKey = [this](char32_t key) { return OnSetupKey(key); };
}

}  // namespace ui
