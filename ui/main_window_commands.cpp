// The main window's own commands: Load, the mode switch, New Game, Exit, About, Colors, the
// header buttons, Hide Moves, Hide Annotations, Cancel Move, select-all and the movetext's Change.
#include <string>

#include "core/configuration.h"
#include "core/session.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "position/legal_moves.h"
#include "ui/annotate_window.h"
#include "ui/colors_window.h"
#include "ui/engine_panel.h"
#include "ui/explorer_panel.h"
#include "ui/export_window.h"
#include "ui/flag_guard.h"
#include "ui/main_window.h"
#include "ui/place_control.h"
#include "ui/setup_mode.h"
#include "ui/window_visibility.h"

#ifndef ANNOTRIX_VERSION
#define ANNOTRIX_VERSION "0.0.0"
#endif

namespace ui {
namespace {

constexpr int kMovesVisibleFore = 0;
constexpr int kMovesHiddenFore = 15;  // the text boxes' BackColor: the moves vanish in place

}  // namespace

std::string AboutText() {
    return std::string("Annotrix ") + ANNOTRIX_VERSION + " " + ANNOTRIX_COMMIT_DATE + "\r\n" +
           kAuthorLine + "\r\n" + kContactLine;
}

void MainWindow::Show() {
    if (forms::Application* app = forms::Application::Current()) {
        app_ = app;
        app->AfterEvent = [this] {
            ApplyCommandStates();
            FollowExplorer();
        };
    }
    Annotrix.Show();
}

void MainWindow::WindowModeSwitch() {
    const bool pgn = state_.PgnMode;
    if (pgn) {
        Moves.fraMoves.SetVisible(false);
        Setup.fraSetup.SetVisible(false);
        Moves.fraPGNMoves.SetVisible(true);
        Viewer.fraPGNControls.SetVisible(true);
    } else {
        Moves.fraMoves.SetVisible(true);
        Setup.fraSetup.SetVisible(false);
        Moves.fraPGNMoves.SetVisible(false);
        Viewer.fraPGNControls.SetVisible(false);
    }
    ApplyCommandStates();
    if (pgn) Viewer.hscPGNGame.SetFocus();
}

void MainWindow::OnLoad() {
    for (int i = 0; i < 64; ++i) {
        const bool light = (i % 2) == ((i / 8) % 2);
        Board.lblSquare[i].SetBackColor(light ? state_.WhiteSquareColor : state_.BlackSquareColor);
    }
    Board.ApplyOrientation();
    Moves.fraMoves.SetGeometry(10, 0, 14, 80);
    Header.fraHead.SetLeft(26);
    Header.fraHead.SetWidth(52);
    Moves.fraPGNMoves.SetGeometry(12, 0, 12, 80);
    Setup.fraSetup.SetVisible(false);
    Setup.fraSetup.SetWidth(37);
    fraAnnot.SetVisible(false);
    fraAnnot.SetGeometry(0, 25, 12, 53);
    if (state_.FigurineMode == 1)
        OnViewFigurinePieces();
    else
        OnViewTextPieces();
    OnNewGame();
}

void MainWindow::OnNewGame() {
    if (!MayDropEnteredGame() || !MayLeaveShownGame()) return;
    // New Game also ends setup mode: the palette goes and the header frame comes back, so
    // later board clicks play moves instead of placing pieces.
    LeaveSetupMode();
    const platform::Status started = session_.NewGame();
    WindowModeSwitch();
    OnStartPosition();
    ShowStartedGame(started);
}

void MainWindow::OnNewChess960Game() {
    if (!MayDropEnteredGame() || !MayLeaveShownGame()) return;
    const std::string typed = forms::InputBox(core::kChess960NumberPrompt, "New Chess960 Game",
                                              std::to_string(session_.RandomChess960Number()));
    if (typed.empty()) return;
    const int number = NumberAtStart(typed);
    if (!session_.IsChess960Number(number)) {
        forms::MsgBox(core::kChess960NumberMessage, forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    // Like New Game, this ends setup mode: the palette goes and the header frame comes back.
    LeaveSetupMode();
    const platform::Status started = session_.NewChess960Game(number);
    WindowModeSwitch();
    PaintBoard();
    Moves.lblMovesLastMove.SetCaption("");
    ShowStartedGame(started);
}

void MainWindow::OnStartPosition() {
    if (state_.SetupMode) {
        // In setup the starting position is only the position being built: the one shown
        // before setup stays for Cancel.
        position::PositionBuffers start;
        position::SetInitialPosition(start);
        session_.SetSetupPosition(start[1]);
        Board.PaintSquares(state_.SetupPosition);
    } else {
        // New Game has put the starting position into the session.
        PaintBoard();
    }
    Setup.optW2Move.SetValue(true);
    Setup.chkWKKSide.SetValue(1);
    Setup.chkWKQSide.SetValue(1);
    Setup.chkBKKSide.SetValue(1);
    Setup.chkBKQSide.SetValue(1);
    Setup.chkEnPassant.SetValue(0);
    Setup.chkChess960.SetValue(0);
    Setup.ShowCastlingCaptions(state_.SetupPosition);
}

void MainWindow::CloseRunFiles() { session_.CloseRunFiles(); }

void MainWindow::OnExit() {
    if (!MayLeaveShownGame()) return;
    const std::string failure = session_.SaveSettings(exportFiles_);
    if (!failure.empty()) forms::MsgBox(failure, forms::kMbOkOnly, Annotrix.Caption());
    CloseRunFiles();
    if (EndProgram) {
        EndProgram();
    } else if (forms::Application* app = forms::Application::Current()) {
        app->Quit();
    }
}

MainWindow::~MainWindow() {
    if (app_ && forms::Application::Current() == app_) app_->AfterEvent = nullptr;
}

void MainWindow::OnColors() {
    if (!colorsWindow_) colorsWindow_ = std::make_unique<ColorsWindow>(session_, exportFiles_, &Board.lblSquare);
    colorsWindow_->ShowColors();
    Board.PaintBackgrounds();
}

void MainWindow::OnAnnotateGame() {
    if (!annotateWindow_) annotateWindow_ = std::make_unique<AnnotateWindow>(session_);
    const pgn::GameModel& game = session_.Game();
    const std::optional<std::string> annotated = annotateWindow_->ShowAnnotate(game.Movetext(), game.Start());
    if (!annotated || !session_.EditMovetext(*annotated)) return;
    ShowGameMovetext();
    // The moves box holds edited text now: no variation is shown until the next game load.
    ResetVariationView();
    Annotrix.Refresh();
}

void MainWindow::OnAbout() { forms::MsgBox(AboutText(), forms::kMbOkOnly); }

void MainWindow::OnHideMoves() {
    const bool hide = !mnuVHideMoves.Checked();
    mnuVHideMoves.SetChecked(hide);
    const int fore = hide ? kMovesHiddenFore : kMovesVisibleFore;
    Moves.txtMoves.SetForeColor(fore);
    Moves.txtPGNMoves.SetForeColor(fore);
    Annotrix.Refresh();
}

void MainWindow::OnHideAnnotations() {
    if (mnuVHideAnnot.Checked()) {
        // The annotation comes back at the next change of the shown position.
        mnuVHideAnnot.SetChecked(false);
        return;
    }
    mnuVHideAnnot.SetChecked(true);
    if (fraAnnot.Visible()) fraAnnot.SetVisible(false);
}

void MainWindow::SelectAllText(forms::TextBox& box) { SelectWholeText(box); }

void MainWindow::OnCancelMove() {
    lblMsg.SetCaption("");
    session_.PutDownPiece();
    if (forms::Application* app = forms::Application::Current()) app->SetMousePointer(0);
}

void MainWindow::ShowGameMovetext() {
    FlagGuard setting(PgnView.SettingMoves);
    Moves.txtPGNMoves.SetText(session_.Game().Movetext());
}

void MainWindow::ShowStartedGame(const platform::Status& started) {
    ShowEnteredMoves();
    lblMsg.SetCaption("");
    Header.optNoResult.SetValue(true);
    if (VisibleInWindow(Moves.txtMoves)) Moves.txtMoves.SetFocus();
    if (!started) forms::MsgBox(started.message, forms::kMbOkOnly, Annotrix.Caption());
}

void MainWindow::ShowEnteredMoves() {
    FlagGuard setting(PgnView.SettingMoves);
    Moves.txtMoves.SetText(session_.EnteredMoves());
}

void MainWindow::OnMovesChange() {
    // What the user types into the moves box is part of the entered game.
    if (!PgnView.SettingMoves) session_.EditEnteredMoves(Moves.txtMoves.Text());
}

void MainWindow::OnPgnMovesChange() {
    // The program's own rewrite of the box (a game shown, a comment edited) is no edit.
    if (PgnView.SettingMoves) return;
    session_.EditMovetext(Moves.txtPGNMoves.Text());
    // The tree no longer matches the text: no variation is shown until the next game load.
    if (state_.PgnTextEdited) ResetVariationView();
}

}  // namespace ui
