// File, Publish Game and Publish All Games: the game shown, or every game of the open PGN file,
// appended to a text file with its short header, moves, comments and diagrams; Publish All
// also writes the ECO and player lists beside it. The target is asked for in an input box that
// proposes the last one of the run (or a text file named after the PGN file), and appending to
// a file that exists is asked first. The text is built and replayed away
// from the window; afterwards the board shows the first position of the game shown.
#include "export/publish_all.h"
#include "export/publish_game.h"
#include "forms/message_box.h"
#include "ui/export_window.h"
#include "ui/flag_guard.h"
#include "ui/main_window.h"

namespace ui {

namespace {

// The publishing target from the input box; empty when it was cancelled or cleared, or when
// the file exists and the user does not want the text appended to it.
std::string AskPublishFile(const std::string& publishFileName, const std::string& pgnFileName) {
    const std::string answer = forms::InputBox(
        exporting::kPublishPrompt, "", exporting::PublishDefaultName(publishFileName, pgnFileName));
    if (answer.empty() || !exporting::PublishTargetExists(answer)) return answer;
    const int appendTo = forms::MsgBox(exporting::PublishAppendQuestion(answer), forms::kMbYesNo);
    return appendTo == forms::kIdYes ? answer : std::string();
}

// Makes the game's first stored position the current one, the move scroll bar with it.
void ShowFirstPosition(MainWindow& w, core::Session& session) {
    // An analysis keeps its own positions; the board stays on them.
    const core::AppState& state = session.State();
    if (state.AnalysisMode) return;
    session.SetCurrentPly(1);
    if (state.PgnMode) {
        FlagGuard changing(w.PgnView.GameChanging);
        w.OnMoveChange();
    } else {
        w.ShowPly(1);
    }
}

}  // namespace

void MainWindow::OnPublishGame() {
    lblMsg.SetCaption("");
    ExportWindow& exportWindow = EnsureExportWindow();
    const std::string answer = AskPublishFile(PublishFileName, state_.PgnSourceFile);
    if (answer.empty()) return;
    PublishFileName = answer;

    // The game of the PGN file (also while an analysis runs), or the moves typed in.
    const platform::Result<exporting::PublishGameResult> published =
        session_.PublishShownGame(answer, Header.Read(), session_.EnteredMoves());
    if (!published) {
        forms::MsgBox(published.message, forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    const exporting::PublishGameResult& r = published.value;

    ShowFirstPosition(*this, session_);
    for (const std::string& message : r.game.messages) forms::MsgBox(message, forms::kMbOkOnly);
    if (!r.written) {
        if (!r.message.empty()) forms::MsgBox(r.message, forms::kMbOkOnly);
        return;
    }
    if (exportWindow.cmbExpFile.Text() != r.fileName) {
        exportWindow.cmbExpFile.SetText(r.fileName);
        exportWindow.RememberExportFile();
    }
}

void MainWindow::OnPublishAll() {
    // The menu item is shown only while a PGN file is browsed.
    if (!state_.PgnMode || state_.AnalysisMode || !state_.PgnFile.IsOpen()) return;
    lblMsg.SetCaption("");
    ExportWindow& exportWindow = EnsureExportWindow();
    const std::string answer = AskPublishFile(PublishFileName, state_.PgnSourceFile);
    if (answer.empty()) return;
    PublishFileName = answer;

    exporting::PublishAllOptions options;
    options.progressInterval = BatchProgressInterval;
    options.progress = GameBarProgress();
    const exporting::PublishAllResult r =
        exporting::PublishAll(answer, state_.PgnFile,
                              state_.GameIndexFile, options);

    ShowGameAfterBatch(r.lastGame);
    if (r.opened) ShowFirstPosition(*this, session_);
    if (!r.ok && !r.message.empty()) forms::MsgBox(r.message, forms::kMbOkOnly);
    if (!r.scoreErrorSummary.empty()) forms::MsgBox(r.scoreErrorSummary, forms::kMbOkOnly);
    if ((r.ok || r.cancelled) && exportWindow.cmbExpFile.Text() != r.fileName) {
        exportWindow.cmbExpFile.SetText(r.fileName);
        exportWindow.RememberExportFile();
    }
}

}  // namespace ui
