#include "ui/board_panel.h"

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
        const int cell = BoardCellOfSquare(i, state_.BoardFlipped);
        lblSquare[i].SetGeometry(cell / 8, (cell % 8) * 3, 1, 3);
    }
    picBoard.SetFlipped(state_.BoardFlipped);
}

void BoardPanel::AddCursor(forms::Container& form) {
    picBoard.Attach(lblSquare);
    form.Add(picBoard);
}

void BoardPanel::PaintSquare(int s, const position::PositionRecord& p) {
    const position::SquareEntry& entry = p.Squares[s];
    forms::Label& square = lblSquare[s];
    square.SetForeColor(entry.Colour == position::kWhite ? state_.WhitePieceColor
                                                         : state_.BlackPieceColor);
    square.SetCaption(position::PieceGlyph(entry.Piece, state_.PieceDisplay));
}

void BoardPanel::PaintSquares(const position::PositionRecord& p) {
    for (int s = 0; s < 64; ++s) PaintSquare(s, p);
}

void BoardPanel::RewritePieces() {
    for (int i = 0; i < 64; ++i) {
        forms::Label& square = lblSquare[i];
        if (!square.Caption().empty())
            square.SetCaption(core::RewritePieceCaption(square.Caption(), state_.PieceDisplay));
    }
}

}  // namespace ui
