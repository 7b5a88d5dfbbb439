/*
 * Keeps 64 labels, indexed by square number, in step with a position. Pieces are written label by
 * label, while the backgrounds are worked out for the whole board from the square colours, the
 * stored marks and the checked king, so painting one square sets every background again. Build has
 * to come before any painting, and SetMarks before the paint that is to show the marks.
 */
#include "ui/board_panel.h"

#include <array>

#include "core/figurines.h"

namespace ui {

void BoardPanel::Build(forms::Container& form) {
    // Element 0 exists from the start; the other 63 are made from it.
    forms::Label& first = lblSquare[0];
    first.SetGeometry(0, 0, 1, 3);
    first.SetAlignment(2);
    first.SetUseMnemonic(false);
    first.SetShowsPieces(true);
    form.Add(first);
    for (int i = 1; i < 64; ++i) {
        forms::Label& sq = lblSquare.Load(i);
        sq.SetGeometry(i / 8, (i % 8) * 3, 1, 3);
        sq.SetVisible(true);
    }
}

void BoardPanel::ApplyOrientation() {
    for (int i = 0; i < 64; ++i) {
        // Flipped, square 0 gets cell 63 and so row 7, column 21; unflipped it stays at row 0,
        // column 0.
        const int cell = BoardCellOfSquare(i, state_.BoardFlipped);
        lblSquare[i].SetGeometry(cell / 8, (cell % 8) * 3, 1, 3);
    }
    // The cursor maps squares to cells by itself, so it has to learn of a flip together with the
    // labels.
    picBoard.SetFlipped(state_.BoardFlipped);
}

void BoardPanel::AddCursor(forms::Container& form) {
    picBoard.Attach(lblSquare);
    form.Add(picBoard);
}

namespace {

// The colours the comments' square marks name: green, red, yellow, blue.
int MarkColour(char colour) {
    switch (colour) {
        case 'R': return 12;
        case 'Y': return 14;
        case 'B': return 9;
        // Green also serves for a letter not listed above.
        default: return 10;
    }
}

}  // namespace

void BoardPanel::PaintPiece(int s, const position::PositionRecord& p) {
    const position::SquareEntry& entry = p.Squares[s];
    forms::Label& square = lblSquare[s];
    square.SetForeColor(entry.Colour == position::Side::White ? state_.WhitePieceColor
                                                              : state_.BlackPieceColor);
    square.SetCaption(position::PieceGlyph(entry.Piece, state_.PieceDisplay));
}

void BoardPanel::PaintSquare(int s, const position::PositionRecord& p) {
    PaintPiece(s, p);
    // A piece set down or taken away can give or lift check anywhere on the board.
    checkSquare_ = core::CheckedKingSquare(p);
    PaintBackgrounds();
}

void BoardPanel::PaintSquares(const position::PositionRecord& p) {
    for (int s = 0; s < 64; ++s) PaintPiece(s, p);
    checkSquare_ = core::CheckedKingSquare(p);
    PaintBackgrounds();
}

void BoardPanel::PaintBackgrounds() {
    std::array<int, 64> back;
    // A square is light when its column and row are both even or both odd: 0 and 9 are light, 1
    // and 8 dark.
    for (int s = 0; s < 64; ++s)
        back[s] = (s % 2) == ((s / 8) % 2) ? state_.WhiteSquareColor : state_.BlackSquareColor;
    // Later marks stand over earlier ones: the comments' squares, the last move, the check.
    if (!state_.SetupMode) {
        for (const core::SquareMark& m : marks_.squares)
            if (m.square.OnBoard()) back[m.square.Index()] = MarkColour(m.colour);
        if (marks_.lastMove)
            for (position::Square s : {marks_.lastMove->first, marks_.lastMove->second})
                if (s.OnBoard()) back[s.Index()] = state_.LastMoveColor;
    }
    // This stands outside the setup test because the check comes from the painted position, not
    // from the marks.
    if (checkSquare_) back[checkSquare_->Index()] = state_.CheckColor;
    for (int s = 0; s < 64; ++s) lblSquare[s].SetBackColor(back[s]);
}

void BoardPanel::RewritePieces() {
    for (int i = 0; i < 64; ++i) {
        forms::Label& square = lblSquare[i];
        // The new form is made from the caption alone, so no position is needed here.
        if (!square.Caption().empty())
            square.SetCaption(core::RewritePieceCaption(square.Caption(), state_.PieceDisplay));
    }
}

}  // namespace ui
