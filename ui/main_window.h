#pragma once
// The main window `Annotrix`: the board of 64 square labels, the message line, the header,
// moves, PGN viewer, annotation and setup frames, and the whole menu tree. The window is laid
// out for entry mode or PGN mode by WindowModeSwitch. Handlers read controls, call the
// session, write controls and show boxes; the shared state lives in the AppState the window is
// given, and every change of mode goes through the session over it.
//
// The source is split by job: main_window_layout.cpp places the panels, main_window_menu.cpp
// the menu tree and its bindings, main_window_commands.cpp the commands of this window,
// main_window_board.cpp the board's painting and the piece display. The header, the board, the
// PGN viewer controls, the moves boxes and the setup frame are panels (header_panel.h,
// board_panel.h, viewer_panel.h, moves_panel.h, setup_panel.h) that own their controls and
// their places; the window binds them to the session.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/session.h"
#include "export/multiple_export.h"
#include "export/selection_criteria.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/menu.h"
#include "forms/option_button.h"
#include "forms/scroll_bar.h"
#include "forms/text_box.h"
#include "pgn/comment_text.h"
#include "pgn/tag_reader.h"
#include "platform/clipboard.h"
#include "ui/analysis_mode.h"
#include "ui/board_keyboard.h"
#include "ui/board_panel.h"
#include "ui/header_panel.h"
#include "ui/moves_panel.h"
#include "ui/setup_panel.h"
#include "ui/viewer_panel.h"
#include "ui/pgn_viewer.h"
#include "ui/variation_view.h"

namespace forms {
class Application;
}

namespace ui {

class EnginePanel;
class ExplorerPanel;
class ColorsWindow;
class AnnotateWindow;
class ExportWindow;
class MultipleWindow;
class GameListWindow;

// Shown in the About box after the product line.
inline constexpr const char* kAuthorLine = "The Annotrix developers";
inline constexpr const char* kContactLine = "Report problems in the project's issue tracker.";

// The text of the About box: product, version and the date of the commit it was built from;
// author; where to report problems.
std::string AboutText();

// Help > Diagnostics: the caption of its viewer, and where the copy of its text is kept (the
// settings file's directory).
inline constexpr const char* kDiagnosticsCaption = "Diagnostics";
std::string DiagnosticsCopyPath(const std::string& configFilePath);

class MainWindow {
public:
    // `exportFiles` is the recent-export list that is written to the settings file; it stays
    // with the caller until the Export window holds it.
    MainWindow(core::AppState& state, std::vector<std::string>& exportFiles);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Shows the window modeless; its Load handler runs on the first call.
    void Show();

    // Lays the window out for the mode PgnMode says.
    void WindowModeSwitch();

    // The piece display: rewrites the board and the setup palette from PieceDisplay.
    void ApplyPieceDisplay();
    // Paints the 64 squares and the move label from position buffer 1.
    void PaintBoard();

    // Opens a PGN file named on the command line: indexes it and shows game 1.
    void OpenCommandLineFile(const std::string& path);

    // The clipboard Copy FEN writes to and the reader of the text Paste FEN proposes; by
    // default the system's, looked at afresh at each use. Tests put their own in.
    platform::ClipboardLayer* clipboard = nullptr;
    std::function<std::optional<std::string>()> ReadClipboard;

    // ---- PGN viewer (pgn_index_command.cpp, pgn_load_command.cpp, pgn_navigation.cpp) ----
    // Sets PgnSourceFile to `path`, indexes it and shows game 1 at the ply PlySelection
    // chooses. False (after a message) when the file could not be indexed or holds no game.
    bool OpenPgnFile(const std::string& path);
    // Indexes PgnSourceFile into the window: progress in lblMsg (Esc stops), the game scroll
    // bar spanning the games, PGN mode. With `loadFirstGame` game 1 is loaded and shown.
    // A file that cannot be read leaves the window as it was.
    bool IndexPgnFileIntoWindow(bool loadFirstGame = true);
    // Loads game n of the open PGN file into the header, the moves box and the position
    // store, showing any message in a box. False when its lines could not be read (the
    // window then still shows the game before).
    bool LoadGameIntoWindow(std::int64_t n);
    // Reads stored position n into buffers 1 and 2 and shows it (CurrentPly is set first).
    void ShowPly(int n);
    // Shows or hides the annotation frame for CurrentPly.
    void ShowComment();
    // A step button's target p: refused with a beep before the start of an analysis,
    // otherwise CurrentPly becomes p and that position is shown.
    void StepTo(int p);
    // Replaces the shown game in the PGN file, indexes the file again and shows the game
    // again (the Yes of File > Revise PGN File). False, after a message, when it failed.
    bool RevisePgnFileFromWindow();
    // Whether a game of an open, indexed PGN file is there to be revised.
    bool RevisionPossible() const;
    // Whether the game shown in PGN mode was edited (its moves or header) since it was loaded.
    bool ShownGameEdited() const;
    // Before the shown game is replaced (Exit, New Game, Open, another game): when it was
    // edited, asks whether to revise the file first. Yes revises, No drops the edits, Cancel
    // (or a failed revision) keeps them; true when the change may go on.
    bool MayLeaveShownGame();
    // Before a game entered on the board is replaced (New Game, opening a file): true when it
    // has no moves or the user lets it go.
    bool MayDropEnteredGame();
    PgnViewerState PgnView;

    // ---- side lines (variation_navigation.cpp) ----
    // The variation display starts over (another game, or edited moves): the moves frame's
    // own caption back and the move scroll bar's place forgotten; the tree is the session's.
    void ResetVariationView();
    // Whether moves of the tree can be shown: PGN mode, no analysis, the moves box unedited.
    bool VariationsShown() const;
    // Shows tree move m (-1: the start position): a main-line move from the store, a
    // variation move from the tree, with its comment, its annotations and its place.
    void ShowTreeMove(int m);
    // After a main-line position was shown: the moves box marks its move.
    void MarkMainLinePly();
    void MarkShownMove();
    // A click in the moves box: the move under the caret is shown.
    void OnPgnMovesClick();
    // Into the variation that starts at the next move (a list when there are several), and
    // back to the move the shown variation left from.
    void EnterVariation();
    void LeaveVariation();
    // The next (+1) or previous (-1) move of the shown variation's line.
    void StepInVariation(int direction);
    // Ctrl+Down or Ctrl+Right enters, Ctrl+Up or Ctrl+Left leaves, the move scroll bar's
    // arrows step inside a variation. False for every other key.
    bool OnVariationKey(const forms::Event& e);
    // The move scroll bar moved one step while a variation is shown: true when that step was
    // taken in the variation (the bar keeps its Value).
    bool StepVariationByBar();
    // The moves frame's caption names the shown move (and gets its own caption back).
    void ShowPlace(const std::string& caption);
    void RestorePlace();
    int PlaceWidth() const;
    VariationView Variations;

    // ---- move entry, setup mode and analysis (move_entry.cpp, setup_mode.cpp,
    //      analysis_mode.cpp, board_keyboard.cpp) ----
    void PickUpPiece(int square);
    void CompleteMove(int to);
    void PlaceSetupPiece(int square);
    // A key on the board in setup mode: a piece letter places that piece at the cursor
    // (capitals White), Delete clears the square. False when the key is not one of these.
    bool OnSetupKey(char32_t key);
    // Analyze: false (after a message) when the analysis store could not be made.
    bool StartAnalysis();
    // Ends an analysis without showing the game again: the analysis store is closed and
    // deleted, the game's StartFen and last position are given back.
    void EndAnalysis();
    // Lies over the square labels: the board's keyboard cursor and its mouse presses.
    void InstallBoardKeyboard();

    // Closes every file of the run and deletes the temporary files that exist (program end).
    void CloseRunFiles();

    // Raised by Exit after the configuration is written and the files are closed; the owner
    // ends the event loop there. When not set, Exit quits the current application.
    std::function<void()> EndProgram;

    // ---- handlers of this window ----
    void OnLoad();
    void OnNewGame();
    void OnNewChess960Game();
    void OnExit();
    void OnAbout();
    void OnColors();
    void OnViewTextPieces();
    void OnViewFigurinePieces();
    void OnFlipBoard();
    // File > Game List (game_list_command.cpp).
    void OnGameList();
    // Edit > Copy FEN and, in setup, Paste FEN (fen_commands.cpp).
    void OnCopyFen();
    void OnPasteFen();
    void OnHideMoves();
    void OnHideAnnotations();
    void OnCancelMove();
    void OnPgnMovesChange();
    // The moves box of entry mode shows the session's entered moves; the user's typing in it
    // goes back to the session.
    void ShowEnteredMoves();
    // The moves box of PGN mode shows the shown game's movetext (no edit of it).
    void ShowGameMovetext();
    // After a new game began (New Game, a Chess960 start, Resume from setup): its empty moves,
    // no result, the moves box in focus, and the failure to store its start, if any.
    void ShowStartedGame(const platform::Status& started);
    void OnMovesChange();
    // The user changed the comment in the Annotation frame: the game's comment changes.
    void OnAnnotationChange();
    // Puts the comments into the Annotation frame; the frame edits the last of them, whose
    // "{" stands at `shown.lastBrace` of the shown game's movetext (0: the frame shows
    // nothing that is a comment of it).
    void ShowAnnotation(const pgn::JoinedComments& shown);
    void SelectAllText(forms::TextBox& box);
    // Starting Position of the setup frame (also run by New Game).
    void OnStartPosition();

    // ---- the handlers of the menu commands, the game and move navigation and the setup
    //      frame, each defined in the ui/ file of its command ----
    void OnFileOpen();
    void OnFileRevise();
    void OnFileExport();
    void OnPublishGame();
    void OnPublishAll();
    void OnSetupMode();
    void OnAnalyze();
    void OnResume();
    void OnAnnotateGame();
    void OnLegalMoves();
    void OnSetPlyToDisplay();
    void OnFindGame();
    void OnFindNext();
    void OnOpeningExplorer();
    void OnReadme();
    void OnDiagnostics();
    void OnGameChange();
    void OnMoveChange();
    void OnMovesBegin();
    void OnMovesPrevious();
    void OnMovesNext();
    void OnMovesLast();
    void OnSquareMouseDown(int index, int button, int shift, int x, int y);
    void OnClearBoard();
    void OnSetupChess960Change();
    void OnChess960StartNumber();
    void OnChess960RandomStart();
    // Shows a Chess960 start position in setup: the board, White to move, every right.
    void ShowChess960Start();
    void OnResumeFromSetup();
    // Cancel of the setup frame (and Esc in setup): back to the mode and position before it.
    void OnCancelSetup();
    // Leaves setup mode without a new game: the frames and the mode from before it come back.
    // Every other mode change runs it first, so no part of setup stays on.
    void LeaveSetupMode();
    // Sets the menu items that depend on the mode from what the session offers in it.
    void ApplyCommandStates();
    // Gives a command: its handler runs when the session says it can be given now.
    void RunCommand(core::Command command);
    // A command's menu item and handler.
    struct MenuCommand {
        core::Command command;
        forms::MenuItem MainWindow::*item;
        void (MainWindow::*run)();
    };
    static const std::vector<MenuCommand>& MenuCommands();
    void OnPieceMouseDown(int index, int button, int shift, int x, int y);
    void OnClearSquareMouseDown(int button, int shift, int x, int y);

    // ---- the window and its controls, under their own names ----
    forms::Form Annotrix;

    // Header frame (first in tab order).
    HeaderPanel Header;

    // The panels: the board, the PGN viewer controls, the moves boxes, the setup frame.
    BoardPanel Board;
    ViewerPanel Viewer;
    MovesPanel Moves;
    SetupPanel Setup;

    // Annotation of the current move.
    forms::Frame fraAnnot;
    forms::TextBox txtAnnot;

    // The message line.
    forms::Label lblMsg;

    // Menus.
    forms::MenuItem mnuFile, mnuFNew, mnuFNew960, mnuFOpen, mnuFRevise, mnuFGameList, mnuFSep1,
        mnuFExport, mnuFPubGame, mnuFPubAll, mnuFSep2, mnuFExit;
    forms::MenuItem mnuEdit, mnuESetup, mnuEColors, mnuECopyFen, mnuEPasteFen, mnuESep1,
        mnuEAnalyze, mnuEResume, mnuEAnnotate;
    forms::MenuItem mnuView, mnuVText, mnuVFigures, mnuVFlip, mnuVSep1, mnuVLegal, mnuVSep2,
        mnuVTryPly, mnuVHideMoves, mnuVHideAnnot, mnuVSep3, mnuVFind, mnuVFindNext, mnuVExplorer;
    forms::MenuItem mnuHelp, mnuHReadme, mnuHAbout, mnuHDiag;
    forms::MenuItem mnuExit;

    // ---- selection criteria, multiple export, Find Game / Find Next, publishing
    //      (multiple_export_command.cpp, find_commands.cpp, publish_commands.cpp) ----
    // The criteria of the last ReadCriteria; Find Next reuses them. All off at start-up.
    exporting::SelectionCriteria Criteria;
    // The publishing target last entered; empty at start-up.
    std::string PublishFileName;
    // How often a batch (multiple export, Find Next, Publish All) shows its progress and looks
    // at pending input (Cancel, Esc); tests make it 0.
    std::chrono::milliseconds BatchProgressInterval{100};
    // View > Engine Analysis: its menu item, frame and engine (engine_panel.cpp).
    std::unique_ptr<EnginePanel> EngineAnalysis;
    // View > Opening Explorer: its panel (explorer_panel.cpp), over the header's place.
    std::unique_ptr<ExplorerPanel> Explorer;
    // After every event: the explorer follows the shown position (explorer_command.cpp).
    void FollowExplorer();

    // The Export window and the Selection Criteria window, each made on first use and kept.
    ExportWindow& EnsureExportWindow();
    MultipleWindow& EnsureMultipleWindow();
    // The multiple export, run by the Export window's "Export" with "Multiple" ticked.
    void RunMultipleExport(ExportWindow& exportWindow);
    // After a batch: game n (when > 0) loaded and shown, the game scroll bar on it.
    void ShowGameAfterBatch(std::int64_t n);
    // Puts the game scroll bar on game n without its Change, so no game is loaded.
    void MoveGameBar(std::int64_t n);
    // The progress of Find Next and Publish All: the game scroll bar follows the run, the
    // screen is redrawn and pending input is looked at (Esc stops the run). Empty when no
    // application runs.
    exporting::BatchProgressFn GameBarProgress();

private:
    void BuildLayout();
    void BuildMenus();
    void BindControls();
    void BuildExplorer();

    // Read only: every change of the state goes through the session.
    const core::AppState& state_;
    // Every change of mode goes through the session, which keeps `state_` consistent.
    core::Session session_;
    // The application whose AfterEvent keeps this window's commands up to date.
    forms::Application* app_ = nullptr;
    std::vector<std::string>& exportFiles_;
    // Made on the first Edit > Colors and kept, so a cancelled choice shows again next time.
    std::unique_ptr<ColorsWindow> colorsWindow_;
    // Made on the first Edit > Annotate Game with Engine and kept with its choices.
    std::unique_ptr<AnnotateWindow> annotateWindow_;
    // Made on the first File > Export and kept, so the dialog's choices survive between uses.
    std::unique_ptr<ExportWindow> exportWindow_;
    // Made on first use (Multiple... or Find Game); shared_ptr so this header needs only its
    // declaration.
    std::shared_ptr<MultipleWindow> multipleWindow_;
    // Made on the first File > Game List.
    std::shared_ptr<GameListWindow> gameListWindow_;
};

}  // namespace ui
