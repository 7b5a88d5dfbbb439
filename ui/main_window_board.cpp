// The board: painting the 64 squares and the move label from the current position, and the
// two piece display modes (letters or figurines) chosen from the View menu.
#include <string>

#include "core/figurines.h"
#include "core/move_label.h"
#include "position/position_record.h"
#include "ui/main_window.h"
#include "ui/window_visibility.h"

namespace ui {

void MainWindow::PaintBoard() {
    const position::PositionRecord& current = state_.PositionBuffers[1];
    Board.SetMarks(session_.Marks());
    Board.PaintSquares(current);

    // The clocks and the evaluation the file's comments give for this position.
    Moves.fraPGNMoves.SetStatusText(core::ClockLine(session_.ShownCommands()));

    const std::string label = core::MoveLabel(current, state_.CurrentPly == 1);
    // Both move labels follow the position, so the one a mode change brings into view (the
    // moves frame after Analyze, the viewer after Resume) is never stale.
    Viewer.lblPGNMove.SetCaption(label);
    Moves.lblMovesLastMove.SetCaption(label);
}

void MainWindow::ApplyPieceDisplay() {
    if (state_.SetupMode) {
        Board.PaintSquares(state_.SetupPosition);
    } else {
        Board.RewritePieces();
    }
    Setup.ShowPalette();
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

void MainWindow::OnFlipBoard() {
    session_.FlipBoard();
    Board.ApplyOrientation();
    ApplyCommandStates();
}

void MainWindow::OnViewFigurinePieces() {
    // The item toggles: chosen again, it returns to letters.
    TakeChoice(session_, core::ChooseFigurinePieces(mnuVFigures.Checked()), mnuVFigures, mnuVText);
    ApplyPieceDisplay();
}

}  // namespace ui
