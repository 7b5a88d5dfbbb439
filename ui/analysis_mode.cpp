// File Open, Analyze, Resume and Set Ply to Display of the main window.
#include "ui/analysis_mode.h"

#include <string>

#include "core/session.h"
#include "forms/message_box.h"
#include "ui/file_dialog.h"
#include "ui/flag_guard.h"
#include "ui/main_window.h"
#include "ui/setup_mode.h"

namespace ui {
PlySelectionAnswer ReadPlySelection(std::string_view answer) {
    PlySelectionAnswer r;
    if (answer == "1" || answer == "999" || answer == "0") {
        r.valid = true;
        r.value = answer == "1" ? 1 : answer == "999" ? 999 : 0;
        return r;
    }
    const int value = NumberAtStart(answer);
    if (value == 0) {
        r.message = std::string(answer) + " is not a valid selection.";
        return r;
    }
    r.valid = true;
    r.value = value;
    return r;
}

// ---- File Open ----

void MainWindow::OnFileOpen() {
    lblMsg.SetCaption("");
    std::string directory = state_.PgnDirectory;
    const FileChoice choice = RunFileDialog(directory, kFileOpenTitle, kPgnPattern);
    session_.SetPgnDirectory(directory);
    if (choice.cancelled) return;
    // A file that cannot be read is named with the reason; the window stays as it was.
    if (const platform::Status readable = core::Session::CheckReadable(choice.path); !readable) {
        forms::MsgBox(readable.message, forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    if (!MayDropEnteredGame() || !MayLeaveShownGame()) return;
    // Opening a file leaves setup mode completely before anything else changes.
    LeaveSetupMode();
    OnCancelMove();
    session_.ChoosePgnFile(choice.path);
    if (state_.AnalysisMode) EndAnalysis();
    if (!IndexPgnFileIntoWindow(false)) return;

    // Game 1 is shown at its first position, whatever the ply selection says.
    MoveGameBar(1);
    if (!LoadGameIntoWindow(1)) return;
    session_.ChoosePly(1);
    FlagGuard changing(PgnView.GameChanging);
    OnMoveChange();
}

// ---- Analyze and Resume ----

void MainWindow::OnAnalyze() { StartAnalysis(); }

bool MainWindow::StartAnalysis() {
    if (const platform::Status begun = session_.BeginAnalysis(); !begun) {
        forms::MsgBox(begun.message, forms::kMbOkOnly, Annotrix.Caption());
        return false;
    }
    lblMsg.SetCaption("");
    ShowEnteredMoves();
    WindowModeSwitch();
    return true;
}

void MainWindow::EndAnalysis() {
    session_.EndAnalysis();
    ApplyCommandStates();
}

void MainWindow::OnResume() {
    if (!state_.AnalysisMode) return;
    const int ply = session_.ResumeGame();
    ApplyCommandStates();
    ShowEnteredMoves();
    lblMsg.SetCaption("");
    // A piece picked up during the analysis is put down.
    OnCancelMove();

    if (Viewer.hscPGNMove.Value() != ply) {
        // Its Change makes the position ChosenPly and shows it from the game's store.
        Viewer.hscPGNMove.SetValue(ply);
    } else {
        session_.ChoosePly(ply);
        ShowPly(ply);
    }
    WindowModeSwitch();
    // An analysis begun on a variation move comes back to that move.
    if (session_.AnalysisMove() >= 0 && VariationsShown()) ShowTreeMove(session_.AnalysisMove());
}

// ---- Set Ply to Display ----

void MainWindow::OnSetPlyToDisplay() {
    const std::string answer = forms::InputBox(kPlySelectionPrompt, kPlySelectionTitle,
                                               kPlySelectionDefault);
    if (answer.empty()) return;
    const PlySelectionAnswer r = ReadPlySelection(answer);
    if (r.valid)
        session_.SetPlySelection(r.value);
    else
        forms::MsgBox(r.message, forms::kMbOkOnly);
    // The game is shown again by the rule, but only a game of an open PGN file that is shown.
    if (state_.AnalysisMode || !state_.PgnMode || !state_.PgnFile.IsOpen()) return;
    OnGameChange();
}

}  // namespace ui
