// View > Opening Explorer: the window hands the explorer what it needs of it (playing a move
// as move entry does, showing a game and a ply, the message line for the build's progress,
// the Find criteria) and runs it.
#include "ui/explorer_panel.h"
#include "ui/main_window.h"

namespace ui {

void MainWindow::OnOpeningExplorer() {
    if (!Explorer) {
        ExplorerActions actions;
        actions.playMove = [this](int from, int to) {
            // A PGN game is left for an analysis of the position, as a move made on the board is.
            if (state_.PgnMode && !state_.AnalysisMode && !StartAnalysis()) return false;
            const position::PositionRecord before = state_.PositionBuffers[1];
            session_.PickUpPiece(from);
            CompleteMove(to);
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
        actions.showProgress = [this](const std::string& text) { lblMsg.SetCaption(text); };
        actions.criteria = &Criteria;
        Explorer = std::make_unique<ExplorerPanel>(session_, std::move(actions));
    }
    Explorer->Run();
}

}  // namespace ui
