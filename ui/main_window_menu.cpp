// The main window's menu tree (captions with access letters and shortcut texts) and the
// binding of every menu item, button, label and box to its handler.
#include "forms/application.h"
#include "core/session.h"
#include "ui/explorer_panel.h"
#include "ui/main_window.h"

namespace ui {
namespace {

// Calls append, so the order of the calls in BuildMenus is the order of the items from top to
// bottom.
void Item(forms::MenuItem& parent, forms::MenuItem& item, const char* caption) {
    // The caption carries three things: in "&New Game\tCtrl+N" the "&" makes N the access letter,
    // and what follows the tab is the shortcut text. "-" alone makes a separator.
    item.SetCaption(caption);
    parent.Add(item);
}

}  // namespace

// Runs once, from the constructor, before the engine panel is given mnuView to add its own item,
// which is why that item comes after Opening Explorer. Within each menu the access letters given
// here all differ, as do the shortcut texts over the whole tree; a new item has to keep both so.
void MainWindow::BuildMenus() {
    mnuFile.SetCaption("&File");
    Item(mnuFile, mnuFNew, "&New Game\tCtrl+N");
    Item(mnuFile, mnuFNew960, "New Chess&960 Game...");
    Item(mnuFile, mnuFOpen, "&Open PGN File\tCtrl+O");
    Item(mnuFile, mnuFRevise, "&Revise PGN File\tCtrl+R");
    Item(mnuFile, mnuFGameList, "&Game List\tCtrl+G");
    Item(mnuFile, mnuFSep1, "-");
    Item(mnuFile, mnuFExport, "&Export...\tCtrl+E");
    Item(mnuFile, mnuFPubGame, "&Publish Game...");
    Item(mnuFile, mnuFPubAll, "Publish &All Games...");
    Item(mnuFile, mnuFSep2, "-");
    Item(mnuFile, mnuFExit, "E&xit\tCtrl+X");

    mnuEdit.SetCaption("&Edit");
    Item(mnuEdit, mnuESetup, "&SetUp Mode\tCtrl+S");
    Item(mnuEdit, mnuEColors, "&Colors\tCtrl+C");
    // Ctrl+C belongs to Colors and Ctrl+V to the figurine pieces, so the FEN commands carry Ctrl+K
    // and Ctrl+P instead of the usual clipboard keys.
    Item(mnuEdit, mnuECopyFen, "Copy &FEN\tCtrl+K");
    Item(mnuEdit, mnuEPasteFen, "&Paste FEN\tCtrl+P");
    Item(mnuEdit, mnuESep1, "-");
    Item(mnuEdit, mnuEAnalyze, "&Analyze PGN Game\tF4");
    Item(mnuEdit, mnuEResume, "&Resume PGN Game\tCtrl+F4");
    Item(mnuEdit, mnuEAnnotate, "A&nnotate Game with Engine...\tF6");

    mnuView.SetCaption("&View");
    Item(mnuView, mnuVText, "View &Text Pieces");
    Item(mnuView, mnuVFigures, "&View Figurine Pieces\tCtrl+V");
    Item(mnuView, mnuVFlip, "Flip &Board\tCtrl+T");
    Item(mnuView, mnuVSep1, "-");
    Item(mnuView, mnuVLegal, "&Legal Moves\tCtrl+L");
    Item(mnuView, mnuVSep2, "-");
    Item(mnuView, mnuVTryPly, "Set Ply to Display");
    Item(mnuView, mnuVHideMoves, "Hide Moves");
    Item(mnuView, mnuVHideAnnot, "Hide Annotations");
    Item(mnuView, mnuVSep3, "-");
    Item(mnuView, mnuVFind, "&Find Game\tCtrl+F");
    Item(mnuView, mnuVFindNext, "Find &Next\tF3");
    Item(mnuView, mnuVExplorer, "&Opening Explorer\tF7");

    mnuHelp.SetCaption("&Help");
    Item(mnuHelp, mnuHReadme, "&Readme.Txt\tCtrl+H");
    Item(mnuHelp, mnuHAbout, "&About");
    Item(mnuHelp, mnuHDiag, "&Diagnostics");

    // This entry of the menu bar has no items below it: it is a command itself and has its own row
    // in MenuCommands.
    mnuExit.SetCaption("E&xit");

    Annotrix.AddMenu(mnuFile);
    Annotrix.AddMenu(mnuEdit);
    Annotrix.AddMenu(mnuView);
    Annotrix.AddMenu(mnuHelp);
    Annotrix.AddMenu(mnuExit);
}

// Every command of the menus under its one name, with its item and its handler.
const std::vector<MainWindow::MenuCommand>& MainWindow::MenuCommands() {
    using core::Command;
    // Built on the first call and shared from then on: the rows hold pointers to members, not to
    // one window's items, so each use applies them to `this`. An item without a row gets no Click
    // and no state. Exit has two rows, one for each of its items; both must name the same handler,
    // because RunCommand stops at the first row that matches.
    static const std::vector<MenuCommand> table = {
        {Command::NewGame, &MainWindow::mnuFNew, &MainWindow::OnNewGame},
        {Command::NewChess960Game, &MainWindow::mnuFNew960, &MainWindow::OnNewChess960Game},
        {Command::OpenFile, &MainWindow::mnuFOpen, &MainWindow::OnFileOpen},
        {Command::ReviseFile, &MainWindow::mnuFRevise, &MainWindow::OnFileRevise},
        {Command::GameList, &MainWindow::mnuFGameList, &MainWindow::OnGameList},
        {Command::Export, &MainWindow::mnuFExport, &MainWindow::OnFileExport},
        {Command::PublishGame, &MainWindow::mnuFPubGame, &MainWindow::OnPublishGame},
        {Command::PublishAll, &MainWindow::mnuFPubAll, &MainWindow::OnPublishAll},
        {Command::Exit, &MainWindow::mnuFExit, &MainWindow::OnExit},
        {Command::Exit, &MainWindow::mnuExit, &MainWindow::OnExit},
        {Command::SetupMode, &MainWindow::mnuESetup, &MainWindow::OnSetupMode},
        {Command::Colors, &MainWindow::mnuEColors, &MainWindow::OnColors},
        {Command::CopyFen, &MainWindow::mnuECopyFen, &MainWindow::OnCopyFen},
        {Command::PasteFen, &MainWindow::mnuEPasteFen, &MainWindow::OnPasteFen},
        {Command::Analyze, &MainWindow::mnuEAnalyze, &MainWindow::OnAnalyze},
        {Command::Resume, &MainWindow::mnuEResume, &MainWindow::OnResume},
        {Command::AnnotateGame, &MainWindow::mnuEAnnotate, &MainWindow::OnAnnotateGame},
        {Command::TextPieces, &MainWindow::mnuVText, &MainWindow::OnViewTextPieces},
        {Command::FigurinePieces, &MainWindow::mnuVFigures, &MainWindow::OnViewFigurinePieces},
        {Command::FlipBoard, &MainWindow::mnuVFlip, &MainWindow::OnFlipBoard},
        {Command::LegalMoves, &MainWindow::mnuVLegal, &MainWindow::OnLegalMoves},
        {Command::SetPlyToDisplay, &MainWindow::mnuVTryPly, &MainWindow::OnSetPlyToDisplay},
        {Command::HideMoves, &MainWindow::mnuVHideMoves, &MainWindow::OnHideMoves},
        {Command::HideAnnotations, &MainWindow::mnuVHideAnnot, &MainWindow::OnHideAnnotations},
        {Command::FindGame, &MainWindow::mnuVFind, &MainWindow::OnFindGame},
        {Command::FindNext, &MainWindow::mnuVFindNext, &MainWindow::OnFindNext},
        {Command::OpeningExplorer, &MainWindow::mnuVExplorer, &MainWindow::OnOpeningExplorer},
        {Command::Readme, &MainWindow::mnuHReadme, &MainWindow::OnReadme},
        {Command::About, &MainWindow::mnuHAbout, &MainWindow::OnAbout},
        {Command::Diagnostics, &MainWindow::mnuHDiag, &MainWindow::OnDiagnostics},
    };
    return table;
}

// Asks the session at the moment of the call instead of trusting the item's enabled flag, which
// dates from the last ApplyCommandStates. A command that is disabled, or has no row in the table,
// is dropped without a message.
void MainWindow::RunCommand(core::Command command) {
    // The one gate of every command, whichever way it was given.
    if (!session_.StateOf(command).enabled) return;
    for (const MenuCommand& c : MenuCommands()) {
        if (c.command == command) {
            (this->*c.run)();
            // Without this return the second Exit row would run OnExit again, after the settings
            // were saved and the files closed.
            return;
        }
    }
}

// Runs after every application event once Show has set AfterEvent, and directly where a mode or
// the board's orientation changes. It only copies the session's answers to the items, so repeating
// it is harmless.
void MainWindow::ApplyCommandStates() {
    for (const MenuCommand& c : MenuCommands()) {
        const core::CommandState s = session_.StateOf(c.command);
        forms::MenuItem& item = this->*c.item;
        item.SetEnabled(s.enabled);
        item.SetVisible(s.visible);
        // `checked` is optional: with no value the mark stays as a handler such as OnHideMoves
        // left it, while a given false clears it.
        if (s.checked) item.SetChecked(*s.checked);
    }
    // The separators of the items shown only while a file is browsed go with them.
    const bool pgnItems = session_.StateOf(core::Command::Analyze).visible;
    // Separators have no command and so no row above; these two are set by hand, with the
    // visibility of Analyze standing for the whole group.
    mnuESep1.SetVisible(pgnItems);
    mnuVSep3.SetVisible(pgnItems);
}

// The handlers capture `this`, which holds because the window cannot be copied and owns these
// controls. It runs before the constructor makes the explorer and the engine panel, so a handler
// that uses either must not count on it here.
void MainWindow::BindControls() {
    Annotrix.Load = [this] { OnLoad(); };

    // Menu commands: each item gives its command, which the one gate lets through or not.
    for (const MenuCommand& c : MenuCommands()) {
        // Copied so that the handler keeps its own value after this pass of the loop ends.
        const core::Command command = c.command;
        (this->*c.item).Click = [this, command] { RunCommand(command); };
    }

    // The setup frame's move number is selected whole on focus, as the header boxes are.
    Setup.txtMoveNo.GotFocus = [this] { SelectAllText(Setup.txtMoveNo); };

    // Moves frame, PGN viewer and board.
    Moves.lblCancelMove.Click = [this] { OnCancelMove(); };
    // Setting the text from code raises Change too. The handlers of both moves boxes ignore it
    // while PgnView.SettingMoves is set, so any code that rewrites a box must hold that flag, or
    // the new text is taken for the user's edit.
    Moves.txtPGNMoves.Change = [this] { OnPgnMovesChange(); };
    Moves.txtMoves.Change = [this] { OnMovesChange(); };
    txtAnnot.Change = [this] { OnAnnotationChange(); };
    // An edit of one field sends the whole header, read afresh, to the session.
    Header.Edited = [this] { session_.EditHeader(Header.Read()); };
    Moves.txtPGNMoves.Click = [this] { OnPgnMovesClick(); };
    // The explorer has first claim on a key; only one it does not take reaches the variation keys.
    // The null test covers the time before BuildExplorer has run.
    Annotrix.KeyPreview = [this](const forms::Event& e) {
        return (Explorer && Explorer->OnKey(e)) || OnVariationKey(e);
    };
    // A change of this bar loads a game; code that only wants to move it uses MoveGameBar.
    Viewer.hscPGNGame.Change = [this] { OnGameChange(); };
    Viewer.hscPGNMove.Change = [this] { OnMoveChange(); };
    Moves.cmdMovesBeg.Click = [this] { OnMovesBegin(); };
    Moves.cmdMovesPrev.Click = [this] { OnMovesPrevious(); };
    Moves.cmdMovesNext.Click = [this] { OnMovesNext(); };
    Moves.cmdMovesLast.Click = [this] { OnMovesLast(); };
    Board.lblSquare.MouseDown = [this](int i, int b, int s, int x, int y) {
        OnSquareMouseDown(i, b, s, x, y);
    };
    InstallBoardKeyboard();

    // Setup frame.
    Setup.cmdClearBoard.Click = [this] { OnClearBoard(); };
    Setup.cmdStartPos.Click = [this] { OnStartPosition(); };
    Setup.cmdResume.Click = [this] { OnResumeFromSetup(); };
    Setup.chkChess960.Change = [this] { OnSetupChess960Change(); };
    Setup.cmdChess960Start.Click = [this] { OnChess960StartNumber(); };
    Setup.cmdChess960Random.Click = [this] { OnChess960RandomStart(); };
    Setup.cmdCancelSetup.Click = [this] { OnCancelSetup(); };
    // Paste FEN is a menu command as well, so its button goes through the gate and is refused
    // whenever the menu item would be. The frame's other buttons call their handlers directly.
    Setup.cmdPasteFen.Click = [this] { RunCommand(core::Command::PasteFen); };
    Setup.lblPiece.MouseDown = [this](int i, int b, int s, int x, int y) {
        OnPieceMouseDown(i, b, s, x, y);
    };
    // A single label, unlike the array of pieces above, so its event brings no index.
    Setup.lblClearSquare.MouseDown = [this](int b, int s, int x, int y) {
        OnClearSquareMouseDown(b, s, x, y);
    };
}

}  // namespace ui
