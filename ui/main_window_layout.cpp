// The main window's controls: names, captions, colours and design-time geometry. The Load
// handler later sets the frame geometry and the board colours from the settings.
#include <string>

#include "forms/application.h"
#include "ui/colors_window.h"
#include "ui/export_window.h"
#include "ui/engine_panel.h"
#include "ui/main_window.h"
#include "ui/place_control.h"

namespace ui {
namespace {

constexpr int kMessageFore = 14;

}  // namespace

MainWindow::MainWindow(core::AppState& state, std::vector<std::string>& exportFiles)
    : Annotrix("Annotrix", "Annotrix"),
      Header(state),
      fraMoves("fraMoves"),
      cmdMovesBeg("cmdMovesBeg"), cmdMovesPrev("cmdMovesPrev"), cmdMovesNext("cmdMovesNext"),
      cmdMovesLast("cmdMovesLast"),
      lblCancelMove("lblCancelMove"), lblMovesLastMove("lblMovesLastMove"),
      txtMoves("txtMoves", true),
      fraPGNControls("fraPGNControls"),
      hscPGNGame("hscPGNGame"), hscPGNMove("hscPGNMove"),
      lblPGNGame("lblPGNGame"), lblPGNMove("lblPGNMove"),
      fraPGNMoves("fraPGNMoves"),
      txtPGNMoves("txtPGNMoves", true),
      fraAnnot("fraAnnot"),
      txtAnnot("txtAnnot", true),
      fraSetup("fraSetup"),
      cmdClearBoard("cmdClearBoard"), cmdStartPos("cmdStartPos"),
      lblClearSquare("lblClearSquare"),
      optW2Move("optW2Move"), optB2Move("optB2Move"),
      chkWKKSide("chkWKKSide"), chkWKQSide("chkWKQSide"), chkBKKSide("chkBKKSide"),
      chkBKQSide("chkBKQSide"), chkEnPassant("chkEnPassant"),
      txtEnPassant("txtEnPassant"),
      Label1("Label1"),
      txtMoveNo("txtMoveNo"),
      cmdResume("cmdResume"), cmdCancelSetup("cmdCancelSetup"),
      lblMsg("lblMsg"),
      mnuFile("mnuFile"), mnuFNew("mnuFNew"), mnuFOpen("mnuFOpen"), mnuFRevise("mnuFRevise"),
      mnuFSep1("mnuFSep1"), mnuFExport("mnuFExport"), mnuFPubGame("mnuFPubGame"),
      mnuFPubAll("mnuFPubAll"), mnuFSep2("mnuFSep2"), mnuFExit("mnuFExit"),
      mnuEdit("mnuEdit"), mnuESetup("mnuESetup"), mnuEColors("mnuEColors"),
      mnuESep1("mnuESep1"), mnuEAnalyze("mnuEAnalyze"), mnuEResume("mnuEResume"),
      mnuView("mnuView"), mnuVText("mnuVText"), mnuVFigures("mnuVFigures"),
      mnuVSep1("mnuVSep1"), mnuVLegal("mnuVLegal"), mnuVSep2("mnuVSep2"),
      mnuVTryPly("mnuVTryPly"), mnuVHideMoves("mnuVHideMoves"),
      mnuVHideAnnot("mnuVHideAnnot"), mnuVSep3("mnuVSep3"), mnuVFind("mnuVFind"),
      mnuVFindNext("mnuVFindNext"),
      mnuHelp("mnuHelp"), mnuHReadme("mnuHReadme"), mnuHAbout("mnuHAbout"),
      mnuHDiag("mnuHDiag"),
      mnuExit("mnuExit"),
      state_(state),
      session_(state),
      exportFiles_(exportFiles) {
    BuildLayout();
    BuildMenus();
    BindControls();
    // Made last, so that its frame lies above the others and its item ends the View menu.
    EngineAnalysis = std::make_unique<EnginePanel>(Annotrix, mnuView, state_,
                                                   [this] { return mnuESetup.Checked(); });
}

void MainWindow::BuildLayout() {
    Annotrix.SetGeometry(0, 0, 25, 80);
    Annotrix.SetBackColor(kWindowBack);

    // The board: square i at row i div 8, three cells per file, caption centred. Element 0
    // exists from the start; the other 63 are made from it.
    forms::Label& first = lblSquare[0];
    first.SetGeometry(0, 0, 1, 3);
    first.SetAlignment(2);
    first.SetUseMnemonic(false);
    first.SetShowsPieces(true);
    Annotrix.Add(first);
    for (int i = 1; i < 64; ++i) {
        forms::Label& sq = lblSquare.Load(i);
        sq.SetGeometry(i / 8, (i % 8) * 3, 1, 3);
        sq.SetVisible(true);
    }

    // The message line lies under the PGN viewer controls, which are added later and so are
    // drawn on top of it where the two meet.
    lblMsg.SetGeometry(8, 0, 1, 24);
    lblMsg.SetBackColor(kWindowBack);
    lblMsg.SetForeColor(kMessageFore);
    lblMsg.SetUseMnemonic(false);
    Annotrix.Add(lblMsg);

    Header.Build(Annotrix);

    // Moves typed by hand.
    PlaceFrame(Annotrix, fraMoves, "Moves", 10, 0, 14, 80);
    PlaceButton(fraMoves, cmdMovesBeg, kLeftTriangle + kLeftTriangle, 0, 0, 1, 4);
    PlaceButton(fraMoves, cmdMovesPrev, kLeftTriangle, 0, 5, 1, 3);
    PlaceButton(fraMoves, cmdMovesNext, kRightTriangle, 0, 9, 1, 3);
    PlaceButton(fraMoves, cmdMovesLast, kRightTriangle + kRightTriangle, 0, 13, 1, 4);
    PlaceLabel(fraMoves, lblCancelMove, "Cancel Move", 0, 22, 1, 12);
    PlaceLabel(fraMoves, lblMovesLastMove, "", 0, 43, 1, 15);
    PlaceTextBox(fraMoves, txtMoves, 1, 0, 11, 78);
    txtMoves.SetScrollBars(forms::kScrollVertical);
    txtMoves.SetWordWrap(true);

    // PGN viewer controls and the PGN game's movetext.
    PlaceFrame(Annotrix, fraPGNControls, "&PGN Viewer Controls", 8, 0, 4, 26);
    // The frame's border takes two of its 26 columns, so the scroll bars give up two cells to
    // keep all 13 for the labels: "Game 5000000" and "123... Qxf1+" must not lose their end.
    hscPGNGame.SetGeometry(0, 0, 1, 11);
    fraPGNControls.Add(hscPGNGame);
    hscPGNMove.SetGeometry(1, 0, 1, 11);
    fraPGNControls.Add(hscPGNMove);
    PlaceLabel(fraPGNControls, lblPGNGame, "Game 99999", 0, 11, 1, 13);
    PlaceLabel(fraPGNControls, lblPGNMove, "Start", 1, 11, 1, 13);
    PlaceFrame(Annotrix, fraPGNMoves, "PGN Game Moves", 12, 0, 12, 80);
    PlaceTextBox(fraPGNMoves, txtPGNMoves, 0, 0, 10, 78);
    txtPGNMoves.SetScrollBars(forms::kScrollBoth);
    // Exports that put a whole game on one line are read row by row, not sideways.
    txtPGNMoves.SetWordWrap(true);
    txtPGNMoves.SetTag("PGNGameMoves");

    // Setup controls; the frame covers the header while setup mode is on.
    PlaceFrame(Annotrix, fraSetup, "Setup Position", 0, 26, 18, 37);
    PlaceButton(fraSetup, cmdClearBoard, "Clear Entire &Board", 0, 0, 1, 20);
    PlaceButton(fraSetup, cmdStartPos, "&Starting Position", 1, 0, 1, 19);
    forms::Label& piece0 = lblPiece[0];
    PlaceLabel(fraSetup, piece0, "WK", 3, 0, 1, 2);
    piece0.SetUseMnemonic(false);
    piece0.SetShowsPieces(true);
    for (int i = 1; i < 12; ++i) {
        forms::Label& p = lblPiece.Load(i);
        const int k = i / 2;
        p.SetGeometry(3 + i % 2, 4 * k, 1, 2);
        p.SetVisible(true);
    }
    PlaceLabel(fraSetup, lblClearSquare, "Clear Square", 5, 0, 1, 12);
    PlaceChoice(fraSetup, optW2Move, "White to move", 6, 0, 1, 17);
    PlaceChoice(fraSetup, optB2Move, "Black to move", 7, 0, 1, 17);
    PlaceChoice(fraSetup, chkWKKSide, "White can castle king's side", 8, 0, 1, 32);
    PlaceChoice(fraSetup, chkWKQSide, "White can castle queen's side", 9, 0, 1, 33);
    PlaceChoice(fraSetup, chkBKKSide, "Black can castle king's side", 10, 0, 1, 32);
    PlaceChoice(fraSetup, chkBKQSide, "Black can castle queen's side", 11, 0, 1, 33);
    PlaceChoice(fraSetup, chkEnPassant, "En Passant possible on:", 12, 0, 1, 28);
    PlaceTextBox(fraSetup, txtEnPassant, 12, 28, 1, 5);
    PlaceLabel(fraSetup, Label1, "Move Number:", 13, 0, 1, 13);
    PlaceTextBox(fraSetup, txtMoveNo, 13, 13, 1, 5);
    txtMoveNo.SetText("1");
    PlaceButton(fraSetup, cmdResume, "Exit Setup and &Resume", 15, 0, 1, 23);
    // Leaves setup without a new game (Esc does the same while setup is on).
    PlaceButton(fraSetup, cmdCancelSetup, "&Cancel", 15, 24, 1, 10);

    // The annotation pops up over the header, so it is added last and drawn on top.
    PlaceFrame(Annotrix, fraAnnot, "Annotation", 0, 25, 12, 53);
    PlaceTextBox(fraAnnot, txtAnnot, 0, 0, 10, 51);
    txtAnnot.SetScrollBars(forms::kScrollVertical);
    txtAnnot.SetTabStop(false);
}

}  // namespace ui
