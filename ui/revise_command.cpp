// File > Revise PGN File: after a Yes to "Save all changes in this PGN file?" the game in the
// window is replayed first (a score error is shown, and the game is written only on a Yes to
// writing it anyway); then it replaces its game in the PGN file (the other games are kept byte
// for byte, the old content is kept in the backup until the new one is complete on the disk),
// the file is indexed again, and the same game is shown again at the same position with the
// success signal.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/message_box.h"
#include "pgn/file_revision.h"
#include "pgn/game_loader.h"
#include "ui/main_window.h"
#include "ui/success_signal.h"
#include "ui/window_visibility.h"

namespace ui {
namespace {

constexpr const char* kReviseQuestion = "Save all changes in this PGN file?";
constexpr const char* kMovesBoxTag = "PGNGameMoves";

}  // namespace

void MainWindow::OnFileRevise() {
    const int answer = forms::MsgBox(kReviseQuestion, forms::kMbYesNoCancel);
    if (answer == forms::kIdYes) RevisePgnFileFromWindow();
    lblMsg.SetCaption("");
}

bool MainWindow::RevisePgnFileFromWindow() {
    // Without an open PGN file (after New Game the item's shortcut still works) there is
    // no game of a file to replace.
    if (!state_.PgnFile.IsOpen() || !state_.GameIndexFile.IsOpen() || PgnView.GameCount < 1) {
        forms::MsgBox("No PGN file is open to revise", forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }
    int caret = 0;
    if (txtPGNMoves.HasFocus() && txtPGNMoves.Tag() == kMovesBoxTag) caret = txtPGNMoves.SelStart();
    const int g = hscPGNGame.Value();
    const int p = state_.CurrentPly;

    pgn::RevisionRequest request;
    request.pgnPath = state_.PgnSourceFile;
    request.pgnFile = &state_.PgnFile;
    request.index = &state_.GameIndexFile;
    request.lineEnding = static_cast<pgn::PgnLineEnding>(state_.PgnLineEnding);
    request.indexedStamp = PgnView.IndexedStamp;
    request.gameCount = PgnView.GameCount;
    request.gameNumber = g;
    request.header = HeaderFromControls();
    request.analysisMode = state_.AnalysisMode;
    if (VisibleInWindow(txtMoves))
        request.movetext = txtMoves.Text();
    else if (VisibleInWindow(txtPGNMoves))
        request.movetext = txtPGNMoves.Text();

    // A score that does not replay is shown before anything is written; No is the default.
    const std::vector<std::string> scoreErrors = pgn::ScoreErrors(request.header, request.movetext);
    if (!scoreErrors.empty() &&
        forms::MsgBox(pgn::ScoreErrorQuestion(scoreErrors), forms::kMbYesNo + forms::kMbDefaultButton2,
                      Annotrix.Caption()) != forms::kIdYes) {
        return false;
    }

    const pgn::RevisionResult result = pgn::RevisePgnFile(request);
    if (!result.ok) {
        forms::MsgBox(result.message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }

    // The new file is complete on the disk and its backup gone; the indexing shows its own
    // message if it fails.
    if (!IndexPgnFileIntoWindow(false)) return false;

    // The same game at the same position, loaded whether or not the scroll bars move.
    PgnView.SettingGameRange = true;
    hscPGNGame.SetValue(std::min<int>(g, static_cast<int>(PgnView.GameCount)));
    PgnView.SettingGameRange = false;
    if (LoadGameIntoWindow(hscPGNGame.Value())) {
        state_.CurrentPly = std::clamp(p, 1, std::max(state_.LastPly, 1));
        PgnView.GameChanging = true;
        OnMoveChange();
        PgnView.GameChanging = false;
    }
    if (caret != 0) {
        txtPGNMoves.SetSelStart(caret);
        txtPGNMoves.SetFocus();
    }
    if (!result.warning.empty()) forms::MsgBox(result.warning, forms::kMbOkOnly, Annotrix.Caption());
    if (forms::Application* app = forms::Application::Current()) SuccessSignal(app->GetBackend());
    return true;
}

}  // namespace ui
