// Moving through the positions of a game and from game to game: ShowPly and ShowComment, the
// two scroll bars of the PGN viewer and the four step buttons of the moves frame.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "pgn/comment_text.h"
#include "ui/flag_guard.h"
#include "ui/main_window.h"
#include "ui/window_visibility.h"

namespace ui {
namespace {

void Beep() {
    if (forms::Application* app = forms::Application::Current()) app->Bell();
}

}  // namespace

void MainWindow::ShowPly(int n) {
    if (!session_.PlyReachable(n)) {
        Beep();
        return;
    }
    if (const platform::Status loaded = session_.LoadPly(n); !loaded) {
        forms::MsgBox(loaded.message, forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    lblMsg.SetCaption("");
    PaintBoard();
    ShowComment();
    if (!state_.AnalysisMode) MarkMainLinePly();
}

void MainWindow::ShowComment() {
    if (mnuVHideAnnot.Checked()) return;
    // Every comment of the shown position, in the order of the text.
    std::vector<std::size_t> braces;
    for (const pgn::CommentIndexEntry& entry : session_.Comments()) {
        if (entry.AfterPly == state_.CurrentPly) braces.push_back(entry.BracePos);
    }
    pgn::JoinedComments shown;
    if (!braces.empty()) {
        const forms::TextBox* box = VisibleInWindow(Moves.txtMoves)      ? &Moves.txtMoves
                                    : VisibleInWindow(Moves.txtPGNMoves) ? &Moves.txtPGNMoves
                                                                         : nullptr;
        if (box) {
            std::optional<pgn::JoinedComments> joined = pgn::JoinComments(box->Text(), braces);
            // The text was edited since the replay: the pane stays as it is.
            if (!joined) return;
            shown = std::move(*joined);
            // Only a comment of the file's game is an edit of that game.
            if (box != &Moves.txtPGNMoves) shown.lastBrace = 0;
        }
    }
    if (!shown.text.empty()) {
        ShowAnnotation(shown);
        fraAnnot.SetVisible(true);
        if (VisibleInWindow(Viewer.hscPGNMove)) Viewer.hscPGNMove.SetFocus();
        return;
    }
    if (fraAnnot.Visible()) fraAnnot.SetVisible(false);
}

void MainWindow::ShowAnnotation(const pgn::JoinedComments& shown) {
    FlagGuard setting(PgnView.SettingAnnot);
    // The frame edits the comment that ends it; the comments above it are shown only.
    PgnView.AnnotBrace = shown.lastBrace;
    PgnView.AnnotFixedText =
        shown.lastBrace == 0 ? std::string() : shown.text.substr(0, shown.lastFrom);
    txtAnnot.SetText(shown.text);
}

void MainWindow::OnAnnotationChange() {
    if (PgnView.SettingAnnot || PgnView.AnnotBrace == 0) return;
    const std::string& text = txtAnnot.Text();
    // A change in the comments shown above the edited one edits nothing.
    if (!text.starts_with(PgnView.AnnotFixedText)) return;
    const std::optional<std::string> movetext = session_.EditComment(
        PgnView.AnnotBrace, std::string_view(text).substr(PgnView.AnnotFixedText.size()));
    if (!movetext) return;
    ShowGameMovetext();
    // The moves did not move, only the text after the comment: the session's tree follows the
    // text, and the mark with it.
    MarkShownMove();
}

// ---- step buttons ----

namespace {

int StepTarget(int p, int lastPly) { return std::clamp(p, 1, std::max(lastPly, 1)); }

}  // namespace

void MainWindow::StepTo(int p) {
    if (!session_.PlyReachable(p)) {
        Beep();
        return;
    }
    session_.SetCurrentPly(p);
    ShowPly(state_.CurrentPly);
}

void MainWindow::OnMovesBegin() { StepTo(1); }
void MainWindow::OnMovesPrevious() { StepTo(StepTarget(state_.CurrentPly - 1, state_.LastPly)); }
void MainWindow::OnMovesNext() { StepTo(StepTarget(state_.CurrentPly + 1, state_.LastPly)); }
void MainWindow::OnMovesLast() { StepTo(StepTarget(state_.LastPly, state_.LastPly)); }

// ---- scroll bars ----

void MainWindow::OnGameChange() {
    if (PgnView.SettingGameRange) return;
    const int n = Viewer.hscPGNGame.Value();
    if (n < 1 || n > state_.PgnGameCount || !state_.PgnFile.IsOpen()) return;
    if (ShownGameEdited()) {
        // The bar stays on the shown game unless the edits are revised or dropped.
        const int target = n;
        MoveGameBar(session_.ShownGameNumber());
        if (!MayLeaveShownGame()) return;
        MoveGameBar(target);
    }
    FlagGuard changing(PgnView.GameChanging);
    if (!LoadGameIntoWindow(n)) return;
    session_.ChoosePlyOfNewGame();
    OnMoveChange();
}

void MainWindow::OnMoveChange() {
    if (!PgnView.GameChanging && StepVariationByBar()) return;
    if (PgnView.GameChanging) {
        session_.SetCurrentPly(state_.CurrentPly);
        const int before = Viewer.hscPGNMove.Value();
        Viewer.hscPGNMove.SetValue(state_.CurrentPly);
        // A changed Value raised this handler again, which has shown the position.
        if (Viewer.hscPGNMove.Value() != before) return;
    } else {
        // The user moved the scroll bar; position numbers start at 1.
        session_.ChoosePly(Viewer.hscPGNMove.Value());
    }
    ShowPly(state_.CurrentPly);
}

}  // namespace ui
