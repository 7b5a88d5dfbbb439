// The board: painting the 64 squares and the move label from the current position, and the
// two piece display modes (letters or figurines) chosen from the View menu.
#include <string>

#include "core/figurines.h"
#include "core/move_label.h"
#include "position/position_record.h"
#include "ui/main_window.h"
#include "ui/window_visibility.h"

namespace ui {

void MainWindow::PaintSquare(int s, const position::PositionRecord& p) {
    const position::SquareEntry& entry = p.Squares[s];
    forms::Label& square = lblSquare[s];
    square.SetForeColor(entry.Colour == position::kWhite ? state_.WhitePieceColor
                                                         : state_.BlackPieceColor);
    square.SetCaption(position::PieceGlyph(entry.Piece, state_.PieceDisplay));
}

void MainWindow::PaintSquares(const position::PositionRecord& p) {
    for (int s = 0; s < 64; ++s) PaintSquare(s, p);
}

void MainWindow::PaintBoard() {
    const position::PositionRecord& current = state_.PositionBuffers[1];
    PaintSquares(current);

    const std::string label = core::MoveLabel(current, state_.CurrentPly == 1);
    // Both move labels follow the position, so the one a mode change brings into view (the
    // moves frame after Analyze, the viewer after Resume) is never stale.
    lblPGNMove.SetCaption(label);
    lblMovesLastMove.SetCaption(label);
}

void MainWindow::ApplyPieceDisplay() {
    if (state_.SetupMode) {
        PaintSquares(state_.SetupPosition);
    } else {
        for (int i = 0; i < 64; ++i) {
            forms::Label& square = lblSquare[i];
            if (!square.Caption().empty())
                square.SetCaption(core::RewritePieceCaption(square.Caption(), state_.PieceDisplay));
        }
    }
    const auto palette = core::PaletteCaptions(state_.PieceDisplay);
    for (int i = 0; i < 2 * core::kPieceKinds; ++i) lblPiece[i].SetCaption(palette[i]);
}

namespace {

void TakeChoice(core::Session& session, const core::PieceDisplayChoice& choice,
                forms::MenuItem& mnuVFigures, forms::MenuItem& mnuVText) {
    session.ChoosePieceDisplay(choice);
    mnuVFigures.SetChecked(choice.figuresChecked);
    mnuVText.SetChecked(choice.textChecked);
}

}  // namespace

void MainWindow::OnViewTextPieces() {
    TakeChoice(session_, core::ChooseTextPieces(), mnuVFigures, mnuVText);
    ApplyPieceDisplay();
}

void MainWindow::OnViewFigurinePieces() {
    // The item toggles: chosen again, it returns to letters.
    TakeChoice(session_, core::ChooseFigurinePieces(mnuVFigures.Checked()), mnuVFigures, mnuVText);
    ApplyPieceDisplay();
}

}  // namespace ui
