// The main window's menu tree (captions with access letters and shortcut texts) and the
// binding of every menu item, button, label and box to its handler.
#include "forms/application.h"
#include "core/session.h"
#include "ui/main_window.h"

namespace ui {
namespace {

void Item(forms::MenuItem& parent, forms::MenuItem& item, const char* caption) {
    item.SetCaption(caption);
    parent.Add(item);
}

}  // namespace

void MainWindow::BuildMenus() {
    mnuFile.SetCaption("&File");
    Item(mnuFile, mnuFNew, "&New Game\tCtrl+N");
    Item(mnuFile, mnuFOpen, "&Open PGN File\tCtrl+O");
    Item(mnuFile, mnuFRevise, "&Revise PGN File\tCtrl+R");
    Item(mnuFile, mnuFSep1, "-");
    Item(mnuFile, mnuFExport, "&Export...\tCtrl+E");
    Item(mnuFile, mnuFPubGame, "&Publish Game...");
    Item(mnuFile, mnuFPubAll, "Publish &All Games...");
    Item(mnuFile, mnuFSep2, "-");
    Item(mnuFile, mnuFExit, "E&xit\tCtrl+X");

    mnuEdit.SetCaption("&Edit");
    Item(mnuEdit, mnuESetup, "&SetUp Mode\tCtrl+S");
    Item(mnuEdit, mnuEColors, "&Colors\tCtrl+C");
    Item(mnuEdit, mnuESep1, "-");
    Item(mnuEdit, mnuEAnalyze, "&Analyze PGN Game\tF4");
    Item(mnuEdit, mnuEResume, "&Resume PGN Game\tCtrl+F4");

    mnuView.SetCaption("&View");
    Item(mnuView, mnuVText, "View &Text Pieces");
    Item(mnuView, mnuVFigures, "&View Figurine Pieces\tCtrl+V");
    Item(mnuView, mnuVSep1, "-");
    Item(mnuView, mnuVLegal, "&Legal Moves\tCtrl+L");
    Item(mnuView, mnuVSep2, "-");
    Item(mnuView, mnuVTryPly, "Set Ply to Display");
    Item(mnuView, mnuVHideMoves, "Hide Moves");
    Item(mnuView, mnuVHideAnnot, "Hide Annotations");
    Item(mnuView, mnuVSep3, "-");
    Item(mnuView, mnuVFind, "&Find Game\tCtrl+F");
    Item(mnuView, mnuVFindNext, "Find &Next\tF3");

    mnuHelp.SetCaption("&Help");
    Item(mnuHelp, mnuHReadme, "&Readme.Txt\tCtrl+H");
    Item(mnuHelp, mnuHAbout, "&About");
    Item(mnuHelp, mnuHDiag, "&Diagnostics");

    mnuExit.SetCaption("E&xit");

    Annotrix.AddMenu(mnuFile);
    Annotrix.AddMenu(mnuEdit);
    Annotrix.AddMenu(mnuView);
    Annotrix.AddMenu(mnuHelp);
    Annotrix.AddMenu(mnuExit);
}

void MainWindow::ApplyCommandStates() {
    const core::CommandStates c = session_.Commands();
    for (forms::MenuItem* item : PgnModeItems()) item->SetVisible(c.pgnItemsVisible);
    mnuFRevise.SetEnabled(c.revise);
    mnuFPubAll.SetEnabled(c.publishAll);
    mnuEAnalyze.SetEnabled(c.analyze);
    mnuEResume.SetEnabled(c.resume);
    mnuVFind.SetEnabled(c.findGame);
    mnuVFindNext.SetEnabled(c.findNext);
    mnuVTryPly.SetEnabled(c.setPlyToDisplay);
    mnuESetup.SetChecked(c.setupChecked);
}

std::vector<forms::MenuItem*> MainWindow::PgnModeItems() {
    return {&mnuFRevise, &mnuFPubAll, &mnuEAnalyze, &mnuEResume,
            &mnuESep1,   &mnuVSep3,   &mnuVFind,    &mnuVFindNext};
}

void MainWindow::BindControls() {
    Annotrix.Load = [this] { OnLoad(); };

    // Menu commands.
    mnuFNew.Click = [this] { OnNewGame(); };
    mnuFOpen.Click = [this] { OnFileOpen(); };
    mnuFRevise.Click = [this] { OnFileRevise(); };
    mnuFExport.Click = [this] { OnFileExport(); };
    mnuFPubGame.Click = [this] { OnPublishGame(); };
    mnuFPubAll.Click = [this] { OnPublishAll(); };
    mnuFExit.Click = [this] { OnExit(); };
    mnuExit.Click = [this] { OnExit(); };
    mnuESetup.Click = [this] { OnSetupMode(); };
    mnuEColors.Click = [this] { OnColors(); };
    mnuEAnalyze.Click = [this] { OnAnalyze(); };
    mnuEResume.Click = [this] { OnResume(); };
    mnuVText.Click = [this] { OnViewTextPieces(); };
    mnuVFigures.Click = [this] { OnViewFigurinePieces(); };
    mnuVLegal.Click = [this] { OnLegalMoves(); };
    mnuVTryPly.Click = [this] { OnSetPlyToDisplay(); };
    mnuVHideMoves.Click = [this] { OnHideMoves(); };
    mnuVHideAnnot.Click = [this] { OnHideAnnotations(); };
    mnuVFind.Click = [this] { OnFindGame(); };
    mnuVFindNext.Click = [this] { OnFindNext(); };
    mnuHReadme.Click = [this] { OnReadme(); };
    mnuHAbout.Click = [this] { OnAbout(); };
    mnuHDiag.Click = [this] { OnDiagnostics(); };

    // The setup frame's move number is selected whole on focus, as the header boxes are.
    txtMoveNo.GotFocus = [this] { SelectAllText(txtMoveNo); };

    // Moves frame, PGN viewer and board.
    lblCancelMove.Click = [this] { OnCancelMove(); };
    txtPGNMoves.Change = [this] { OnPgnMovesChange(); };
    txtMoves.Change = [this] { OnMovesChange(); };
    txtAnnot.Change = [this] { OnAnnotationChange(); };
    Header.Edited = [this] { session_.EditHeader(Header.Read()); };
    txtPGNMoves.Click = [this] { OnPgnMovesClick(); };
    Annotrix.KeyPreview = [this](const forms::Event& e) { return OnVariationKey(e); };
    hscPGNGame.Change = [this] { OnGameChange(); };
    hscPGNMove.Change = [this] { OnMoveChange(); };
    cmdMovesBeg.Click = [this] { OnMovesBegin(); };
    cmdMovesPrev.Click = [this] { OnMovesPrevious(); };
    cmdMovesNext.Click = [this] { OnMovesNext(); };
    cmdMovesLast.Click = [this] { OnMovesLast(); };
    lblSquare.MouseDown = [this](int i, int b, int s, int x, int y) {
        OnSquareMouseDown(i, b, s, x, y);
    };
    InstallBoardKeyboard();

    // Setup frame.
    cmdClearBoard.Click = [this] { OnClearBoard(); };
    cmdStartPos.Click = [this] { OnStartPosition(); };
    cmdResume.Click = [this] { OnResumeFromSetup(); };
    cmdCancelSetup.Click = [this] { OnCancelSetup(); };
    lblPiece.MouseDown = [this](int i, int b, int s, int x, int y) {
        OnPieceMouseDown(i, b, s, x, y);
    };
    lblClearSquare.MouseDown = [this](int b, int s, int x, int y) {
        OnClearSquareMouseDown(b, s, x, y);
    };
}

}  // namespace ui
