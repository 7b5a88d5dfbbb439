// View, Find Game and Find Next: from the game shown, on to the next game of the open PGN file
// that meets the selection criteria. The games are tested without the window; only the game
// found is loaded into it, and a search that finds none ("No more games.") leaves the game
// shown as it was. Esc stops a long search on the game it reached; the game scroll bar shows
// how far it has gone.
#include "export/find_game.h"
#include "forms/message_box.h"
#include "ui/export_window.h"
#include "ui/main_window.h"
#include "ui/multiple_window.h"

namespace ui {

void MainWindow::OnFindGame() {
    // The menu item is shown only while a PGN file is browsed; its shortcut reaches here always.
    if (!state_.PgnMode || state_.AnalysisMode || !state_.PgnFile.IsOpen()) return;
    ExportWindow& exportWindow = EnsureExportWindow();
    MultipleWindow& criteriaWindow = EnsureMultipleWindow();
    criteriaWindow.ShowModal();
    // Left with Cancel: nothing is searched.
    if (exportWindow.chkMultiple.Value() != 1) return;
    session_.ReadCriteria(criteriaWindow.DialogState(), Criteria);
    OnFindNext();
}

void MainWindow::OnFindNext() {
    if (!state_.PgnMode || state_.AnalysisMode || !state_.PgnFile.IsOpen()) return;
    exporting::FindOptions options;
    options.progressInterval = BatchProgressInterval;
    options.progress = GameBarProgress();
    const int shown = Viewer.hscPGNGame.Value();
    session_.SetCriteriaActive(true);
    const exporting::FindResult r =
        exporting::FindNextGame(Criteria, state_.PgnFile,
                                state_.GameIndexFile, shown, options);
    session_.SetCriteriaActive(false);

    if (r.found > 0 || r.cancelled) {
        // The game found, or the last one tested when stopped (Find Next goes on from there).
        ShowGameAfterBatch(r.lastGame);
    } else {
        // Nothing found: the bar, which followed the search, goes back to the game shown.
        MoveGameBar(shown);
    }
    if (!r.message.empty()) forms::MsgBox(r.message, forms::kMbOkOnly);
    if (!r.scoreErrorSummary.empty()) forms::MsgBox(r.scoreErrorSummary, forms::kMbOkOnly);
}

}  // namespace ui
