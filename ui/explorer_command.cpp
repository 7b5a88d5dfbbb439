// View > Opening Explorer: the window hands the explorer panel what it needs of it (playing a
// move as move entry does, showing a game and a ply, stepping, the mode it lays itself out
// for, the Find criteria); F7 opens and closes it, and after every event it follows the shown
// position.
#include "ui/engine_panel.h"
#include "ui/explorer_panel.h"
#include "ui/main_window.h"

namespace ui {

void MainWindow::BuildExplorer() {
    ExplorerActions actions;
    actions.playMove = [this](position::Square from, position::Square to) {
        // A PGN game is left for an analysis of the position, as a move made on the board is.
        if (state_.PgnMode && !state_.AnalysisMode && !StartAnalysis()) return false;
        const position::PositionRecord before = state_.PositionBuffers[1];
        session_.PickUpPiece(from);
        CompleteMove(to.Index());
        return !(state_.PositionBuffers[1] == before);
    };
    actions.showGame = [this](std::int64_t n) {
        // Another game is shown only while the file is browsed.
        if (!state_.PgnMode || state_.AnalysisMode) return false;
        ShowGameAfterBatch(n);
        return session_.ShownGameNumber() == n;
    };
    actions.stepTo = [this](int ply) { StepTo(ply); };
    actions.step = [this](int direction) { direction < 0 ? OnMovesPrevious() : OnMovesNext(); };
    actions.paused = [this] { return state_.SetupMode; };
    actions.tall = [this] { return state_.PgnMode; };
    actions.focusWindow = [this] {
        if (Viewer.hscPGNMove.CanTakeFocus())
            Viewer.hscPGNMove.SetFocus();
        else if (Moves.txtMoves.CanTakeFocus())
            Moves.txtMoves.SetFocus();
    };
    actions.criteria = &Criteria;
    Explorer = std::make_unique<ExplorerPanel>(Annotrix, session_, std::move(actions));
}

void MainWindow::OnOpeningExplorer() { Explorer->Toggle(); }

void MainWindow::FollowExplorer() {
    if (!Explorer) return;
    Explorer->Follow();
    mnuVExplorer.SetChecked(Explorer->On());
    // The engine's frame leaves the header's place to the explorer while it is open.
    if (EngineAnalysis) EngineAnalysis->SetLowered(Explorer->On());
}

}  // namespace ui
