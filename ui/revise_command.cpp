// File > Revise PGN File: after a Yes to "Save all changes in this PGN file?" the game in the
// window is replayed first (a score error is shown, and the game is written only on a Yes to
// writing it anyway); then it replaces its game in the PGN file (the other games are kept byte
// for byte, the old content is kept in the backup until the new one is complete on the disk),
// the file is indexed again, and the same game is shown again at the same position with the
// success signal.
#include <algorithm>
#include <string>
#include <vector>

#include "core/session.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "pgn/file_revision.h"
#include "pgn/game_loader.h"
#include "ui/flag_guard.h"
#include "ui/main_window.h"
#include "ui/success_signal.h"
#include "ui/window_visibility.h"

namespace ui {
namespace {

constexpr const char* kReviseQuestion = "Save all changes in this PGN file?";
constexpr const char* kMovesBoxTag = "PGNGameMoves";
constexpr const char* kNoFileToRevise = "No PGN file is open to revise";

}  // namespace

void MainWindow::OnFileRevise() {
    // Without a file there is nothing to ask about.
    if (!RevisionPossible()) {
        forms::MsgBox(kNoFileToRevise, forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    // A compressed file is only read: nothing is asked and nothing written.
    if (const platform::Status revisable = session_.CheckRevisable(); !revisable) {
        forms::MsgBox(revisable.message, forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    const int answer = forms::MsgBox(kReviseQuestion, forms::kMbYesNoCancel);
    if (answer == forms::kIdYes) RevisePgnFileFromWindow();
    lblMsg.SetCaption("");
}

bool MainWindow::ShownGameEdited() const { return session_.ShownGameEdited(); }

bool MainWindow::MayDropEnteredGame() {
    // An entered game has no file to revise: it is kept unless the user lets it go.
    if (!session_.EnteredGameHasMoves()) return true;
    return forms::MsgBox(core::kDiscardEnteredGameQuestion, forms::kMbYesNo) == forms::kIdYes;
}

bool MainWindow::MayLeaveShownGame() {
    if (!ShownGameEdited()) return true;
    switch (forms::MsgBox(kReviseQuestion, forms::kMbYesNoCancel)) {
        case forms::kIdNo:
            return true;
        case forms::kIdYes: {
            // The revision writes the shown game; the game bar stands on it meanwhile.
            const int target = Viewer.hscPGNGame.Value();
            MoveGameBar(session_.ShownGameNumber());
            const bool revised = RevisePgnFileFromWindow();
            if (revised) MoveGameBar(target);
            return revised;
        }
        default:
            return false;
    }
}

bool MainWindow::RevisionPossible() const { return session_.RevisionPossible(); }

bool MainWindow::RevisePgnFileFromWindow() {
    // Without an open PGN file (after New Game the item's shortcut still works) there is
    // no game of a file to replace.
    if (!RevisionPossible()) {
        forms::MsgBox(kNoFileToRevise, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }
    if (const platform::Status revisable = session_.CheckRevisable(); !revisable) {
        forms::MsgBox(revisable.message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }
    int caret = 0;
    if (Moves.txtPGNMoves.HasFocus() && Moves.txtPGNMoves.Tag() == kMovesBoxTag) caret = Moves.txtPGNMoves.SelStart();
    const std::int64_t g = session_.ShownGameNumber();
    const int p = state_.CurrentPly;

    // A score that does not replay is shown before anything is written; No is the default.
    const pgn::GameModel& game = session_.Game();
    const std::vector<std::string> scoreErrors = pgn::ScoreErrors(game.Header(), game.Movetext());
    if (!scoreErrors.empty() &&
        forms::MsgBox(pgn::ScoreErrorQuestion(scoreErrors), forms::kMbYesNo + forms::kMbDefaultButton2,
                      Annotrix.Caption()) != forms::kIdYes) {
        return false;
    }

    const pgn::RevisionResult result = session_.ReviseShownGame();
    if (!result.ok) {
        forms::MsgBox(result.message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }

    // The new file is complete on the disk and its backup gone; the indexing shows its own
    // message if it fails.
    if (!IndexPgnFileIntoWindow(false)) return false;

    // The same game at the same position, loaded whether or not the scroll bars move.
    MoveGameBar(std::min(g, state_.PgnGameCount));
    if (LoadGameIntoWindow(Viewer.hscPGNGame.Value())) {
        session_.SetCurrentPly(p);
        FlagGuard changing(PgnView.GameChanging);
        OnMoveChange();
    }
    if (caret != 0) {
        Moves.txtPGNMoves.SetSelStart(caret);
        Moves.txtPGNMoves.SetFocus();
    }
    if (!result.warning.empty()) forms::MsgBox(result.warning, forms::kMbOkOnly, Annotrix.Caption());
    if (forms::Application* app = forms::Application::Current()) SuccessSignal(app->GetBackend());
    return true;
}

}  // namespace ui
