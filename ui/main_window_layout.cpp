// The main window's controls: names, captions, colours and design-time geometry. The Load
// handler later sets the frame geometry and the board colours from the settings.
#include <string>

#include "forms/application.h"
#include "ui/annotate_window.h"
#include "ui/colors_window.h"
#include "ui/export_window.h"
#include "ui/engine_panel.h"
#include "ui/explorer_panel.h"
#include "ui/main_window.h"
#include "ui/place_control.h"

namespace ui {
namespace {

constexpr int kMessageFore = 14;

}  // namespace

MainWindow::MainWindow(core::AppState& state, std::vector<std::string>& exportFiles)
    : Annotrix("Annotrix", "Annotrix"),
      Header(state),
      Board(state),
      Setup(state),
      fraAnnot("fraAnnot"),
      txtAnnot("txtAnnot", true),
      lblMsg("lblMsg"),
      mnuFile("mnuFile"), mnuFNew("mnuFNew"), mnuFNew960("mnuFNew960"), mnuFOpen("mnuFOpen"), mnuFRevise("mnuFRevise"),
      mnuFSep1("mnuFSep1"), mnuFExport("mnuFExport"), mnuFPubGame("mnuFPubGame"),
      mnuFPubAll("mnuFPubAll"), mnuFSep2("mnuFSep2"), mnuFExit("mnuFExit"),
      mnuEdit("mnuEdit"), mnuESetup("mnuESetup"), mnuEColors("mnuEColors"),
      mnuESep1("mnuESep1"), mnuEAnalyze("mnuEAnalyze"), mnuEResume("mnuEResume"),
      mnuView("mnuView"), mnuVText("mnuVText"), mnuVFigures("mnuVFigures"),
      mnuVSep1("mnuVSep1"), mnuVLegal("mnuVLegal"), mnuVSep2("mnuVSep2"),
      mnuVTryPly("mnuVTryPly"), mnuVHideMoves("mnuVHideMoves"),
      mnuVHideAnnot("mnuVHideAnnot"), mnuVSep3("mnuVSep3"), mnuVFind("mnuVFind"),
      mnuVFindNext("mnuVFindNext"), mnuVExplorer("mnuVExplorer"),
      mnuHelp("mnuHelp"), mnuHReadme("mnuHReadme"), mnuHAbout("mnuHAbout"),
      mnuHDiag("mnuHDiag"),
      mnuExit("mnuExit"),
      state_(state),
      session_(state),
      exportFiles_(exportFiles) {
    BuildLayout();
    BuildMenus();
    BindControls();
    // Above the header, the setup frame and the annotation; under the engine's frame.
    BuildExplorer();
    // Made last, so that its frame lies above the others and its item ends the View menu.
    EngineAnalysis = std::make_unique<EnginePanel>(Annotrix, mnuView, session_,
                                                   [this] { return mnuESetup.Checked(); });
}

void MainWindow::BuildLayout() {
    Annotrix.SetGeometry(0, 0, 25, 80);
    Annotrix.SetBackColor(kWindowBack);

    Board.Build(Annotrix);

    // The message line lies under the PGN viewer controls, which are added later and so are
    // drawn on top of it where the two meet.
    lblMsg.SetGeometry(8, 0, 1, 24);
    lblMsg.SetBackColor(kWindowBack);
    lblMsg.SetForeColor(kMessageFore);
    lblMsg.SetUseMnemonic(false);
    Annotrix.Add(lblMsg);

    Header.Build(Annotrix);
    Moves.BuildEntryMoves(Annotrix);
    Viewer.Build(Annotrix);
    Moves.BuildPgnMoves(Annotrix);
    // The setup frame covers the header while setup mode is on.
    Setup.Build(Annotrix);

    // The annotation pops up over the header, so it is added last and drawn on top.
    PlaceFrame(Annotrix, fraAnnot, "Annotation", 0, 25, 12, 53);
    PlaceTextBox(fraAnnot, txtAnnot, 0, 0, 10, 51);
    txtAnnot.SetScrollBars(forms::kScrollVertical);
    txtAnnot.SetTabStop(false);
}

}  // namespace ui
