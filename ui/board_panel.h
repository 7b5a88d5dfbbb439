#pragma once
// The board: the 64 square labels and the keyboard cursor that lies over them. The panel owns
// these controls and their place in the window, and paints a position in the piece colours and
// the piece display of the state.
#include "core/app_state.h"
#include "core/board_marks.h"
#include "forms/control.h"
#include "forms/control_array.h"
#include "forms/label.h"
#include "position/position_record.h"
#include "ui/board_keyboard.h"

namespace ui {

class BoardPanel {
public:
    explicit BoardPanel(const core::AppState& state) : state_(state) {}
    BoardPanel(const BoardPanel&) = delete;
    BoardPanel& operator=(const BoardPanel&) = delete;

    // Adds the 64 squares to `form` at their places: square i in row i div 8, three cells a
    // file. The cursor is added later, over every other control (AddCursor).
    void Build(forms::Container& form);
    void AddCursor(forms::Container& form);

    // Places the squares for the orientation the state holds: White at the bottom, or, with
    // the board flipped, Black (a8 in the bottom right corner). Each label stays the label of
    // its square, so whatever clicks or paints a square needs no change for the flip.
    void ApplyOrientation();

    // Paints one square, or all 64, from a position (the one shown, or the one set up), and
    // the squares' backgrounds: the square colours, the marks of SetMarks and the king of
    // the side to move in check.
    void PaintSquare(int square, const position::PositionRecord& p);
    void PaintSquares(const position::PositionRecord& p);
    // The marks of the position shown next; outside setup mode only.
    void SetMarks(const core::BoardMarks& marks) { marks_ = marks; }
    // The backgrounds again, in the colours the state holds now.
    void PaintBackgrounds();
    // Writes the pieces already shown again in the piece display the state holds now.
    void RewritePieces();

    forms::ControlArray<forms::Label> lblSquare{"lblSquare"};
    BoardCursor picBoard;

private:
    void PaintPiece(int square, const position::PositionRecord& p);

    const core::AppState& state_;
    core::BoardMarks marks_;
    std::optional<position::Square> checkSquare_;
};

}  // namespace ui
