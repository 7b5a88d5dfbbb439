#pragma once
// The session: the modes of the main window and every change between them. The window is in
// one mode at a time: entry (a game typed by hand), PGN (the games of an open file are
// browsed), analysis (a line played on from a PGN position) or setup (a position built by
// hand). `Session` makes each change on the shared state and returns what the window must
// show; the commands that are enabled follow from the mode alone, so every window asks here
// instead of switching menu items on and off at each change.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/board_marks.h"
#include "core/commands.h"
#include "core/figurines.h"
#include "core/move_play.h"
#include "export/publish_game.h"
#include "export/selection_criteria.h"
#include "pgn/comment_commands.h"
#include "pgn/file_revision.h"
#include "pgn/game_index.h"
#include "pgn/game_loader.h"
#include "pgn/game_model.h"
#include "platform/byte_file.h"
#include "platform/result.h"
#include "position/chess960_start.h"

namespace core {

enum class SessionMode { Entry, Pgn, Analysis, Setup };

// Asked before a game entered on the board is dropped (New Game, opening a file).
inline constexpr std::string_view kDiscardEnteredGameQuestion = "Discard the game you entered?";

// Asked for the start position of a new Chess960 game (a random number is offered).
inline constexpr std::string_view kChess960NumberPrompt = "Chess960 start position (0 to 959):";
// Shown when a Chess960 start position is asked for by a number that names none.
inline constexpr std::string_view kChess960NumberMessage =
    "A Chess960 start position has a number from 0 to 959.";

// The mode the state is in. Setup comes first: it stands in front of whatever mode it will
// return to when it is left without a new position.
SessionMode ModeOf(const AppState& state);

// Which mode-dependent commands are offered. `pgnItemsVisible` shows the items that belong
// to browsing a file (Revise, Publish All, Analyze, Resume, Find, Find Next and their lines).
struct CommandStates {
    bool revise = false;
    bool publishAll = false;
    bool analyze = false;
    bool annotate = false;  // a game of the file is shown in PGN mode
    bool resume = false;
    bool findGame = false;
    bool findNext = false;
    bool setPlyToDisplay = false;
    bool setupChecked = false;
    bool openingExplorer = false;  // a PGN file is open and the board is not being set up
    bool pgnItemsVisible = false;
    bool boardFlipped = false;  // the Flip Board item's check mark
};

// Revise stays reachable by its shortcut outside PGN mode (it then says that no file is open);
// during an analysis and in setup it is off, as are the commands that load another game.
CommandStates CommandsFor(SessionMode mode, bool pgnFileOpen);

// The ply shown when another game is loaded, by the rule of Set Ply to Display: 1 the start,
// 999 the last position, n > 0 position n (the last when shorter), -n n half-moves before the
// last (at least the first), 0 the ply last chosen with the move scroll bar (or, before any
// was chosen, the ply shown), each within 1..lastPly.
int PlyToShow(int plySelection, int chosenPly, int currentPly, int lastPly);

// "No games in " and the file name.
std::string NoGamesMessage(const std::string& path);

// What indexing the PGN file brought.
struct FileIndexing {
    bool browsing = false;  // the file holds games: PGN mode, the file and its index open
    bool stopped = false;   // the progress callback stopped it: `message` says how far
    // Why nothing can be browsed, how far a stopped run got, or what a compressed file's
    // reading has to tell (damage that cut its text short, a file slow to read games from).
    std::string message;
    std::string backupNotice;  // a backup beside the file that a revision did not finish
};

class Session {
public:
    explicit Session(AppState& state) : state_(state) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SessionMode Mode() const { return ModeOf(state_); }
    CommandStates Commands() const {
        CommandStates c = CommandsFor(Mode(), state_.PgnFile.IsOpen());
        c.boardFlipped = state_.BoardFlipped;
        return c;
    }
    CommandState StateOf(Command command) const { return core::StateOf(command, Commands()); }

    // Enters setup mode, remembering whether it was entered from PGN mode, with the position
    // shown as the position being built; and leaves it again without a change (back to that
    // mode). The game, the PGN file and an analysis stay as they are in between.
    void EnterSetup();
    void LeaveSetup();

    // Starts a new game from `start` (New Game with the starting position, or Resume with a
    // position set up by hand, `setUp`): an analysis ends, the PGN file and its index are
    // closed, the state is in entry mode, `start` is the current position and record 1 of the
    // position store, and the plies are 1. A set-up start becomes the game's StartFen. Fails
    // when record 1 could not be written (the game starts all the same).
    platform::Status StartGameFrom(const position::PositionRecord& start, bool setUp);
    // New Game: a game from the starting position, its numbers as a new game's.
    platform::Status NewGame();
    // A new Chess960 game from start position `number` (0..959), set up from its FEN. A
    // number out of range starts nothing and says kChess960NumberMessage.
    platform::Status NewChess960Game(int number);
    static bool IsChess960Number(int number) {
        return number >= 0 && number < position::kChess960Positions;
    }

    // Whether `path` can be opened for reading; a file that cannot is reported before
    // anything of the session changes.
    static platform::Status CheckReadable(const std::string& path);

    // Indexes PgnSourceFile (setup mode is left first). When it holds games the state is in PGN
    // mode with the file, its line ending, its index, the game count and the file's stamp.
    // Otherwise nothing is browsed: the file and index are closed, the game count is 0, the
    // state is in entry mode with an empty board stored as ply 1. `options` gives the
    // progress callback and the reading sizes; the line ending last detected is kept when
    // none can be.
    FileIndexing IndexPgnFile(pgn::IndexOptions options);

    // Whether a game entered on the board has moves, so that leaving it loses them: in entry
    // mode, or in setup entered from it (Cancel goes back to the game).
    bool EnteredGameHasMoves() const;

    // Whether a game of an open, indexed PGN file is there to be revised.
    bool RevisionPossible() const;
    // Fails with why the open PGN file can be read but never revised (it is compressed).
    platform::Status CheckRevisable() const;
    // Replaces the shown game in the open PGN file by the game as its model writes it (see
    // pgn::RevisePgnFile): what the user did not change stays byte for byte. The file is not
    // indexed again here; after a success the model counts as unedited.
    pgn::RevisionResult ReviseShownGame();

    // Shows game n of the open PGN file: its start position and replayed moves go into buffers 1
    // and 2 and the position store, and the state takes its index record, SetupGame, StartFen,
    // LastPly (at least 1) and check flag; CurrentPly is held within the game. The session
    // keeps the game as its model (Game()); the result carries the header, caption, comments
    // and messages for the window, but neither the movetext nor the model. When the
    // game's lines cannot be read (`ok` false) the state is as it was.
    // A game of more text or moves than the limits (pgn::kShownGameBytes, kShownGameMoves) is
    // shown in part, with a message, and cannot be revised.
    // A read far into a compressed file reports to `progress` (which may stop it).
    pgn::LoadedGame ShowGame(std::int64_t n, platform::LongReadProgressFn progress = {});
    void SetShownGameLimits(std::size_t bytes, std::size_t moves) {
        shownGameBytes_ = bytes;
        shownGameMoves_ = moves;
    }

    // The game of the PGN file last shown (0 when none): its number, its model as loaded and
    // as edited since, and the index of its main-line comments.
    std::int64_t ShownGameNumber() const { return shownGame_; }
    const pgn::GameModel& Game() const { return game_; }
    const std::vector<pgn::CommentIndexEntry>& Comments() const { return comments_; }
    // No game of a file is shown any more (New Game, another file, setup's new position).
    void ForgetShownGame();
    // The edits of the shown game that the windows send: the header boxes and result option,
    // the moves box's text, and the text of the comment whose "{" stands at `bracePos`. A
    // comment edit returns the moves box's new text (nothing when nothing changed); the
    // comment index and the tree follow it, so the positions of the moves stay known. A new
    // movetext (the user's, or the engine's annotation of the game) is false when no game of a
    // file is shown or the text is unchanged.
    void EditHeader(const pgn::GameHeader& shown);
    bool EditMovetext(std::string text);
    // View > Engine Lines: how many lines the engine pane shows, kept as ENGINELINES.
    void SetEngineLines(int lines);
    std::optional<std::string> EditComment(std::size_t bracePos, std::string_view text);
    // ---- where the user stands in the shown game's tree ----
    // The tree of the shown game while its moves can be walked: PGN mode, no analysis, the
    // moves as loaded (once the moves box is edited the stored positions no longer follow
    // the text). Null otherwise.
    const pgn::GameTree* WalkableTree() const;
    // The tree move shown (-1: the start position) and whether it lies in a variation.
    int ShownMove() const { return shownMove_; }
    bool InVariation() const { return inVariation_; }
    // A main-line position was shown (CurrentPly): its move becomes the shown move.
    void ShowMainLinePly();
    // Shows tree move m (-1: the start). A main-line move gives the ply to show from the
    // store (which becomes the chosen ply); a variation move is made from the tree into buffers
    // 1 and 2, and 0 is returned.
    int ShowTreeMove(int m);
    // The variations that start at the move after the shown one, in the order of the text.
    std::vector<int> VariationsAhead() const;
    // The move one step along the shown variation (+1 forwards, -1 back; -1 is the start),
    // nothing at the variation's end; and the move the shown variation left from.
    std::optional<int> StepInVariation(int direction) const;
    std::optional<int> VariationStart() const;
    // An analysis begun at a variation move remembers it, so Resume comes back to it.
    int AnalysisMove() const { return analysisMove_; }

    // Whether the shown game of the file was changed by the user since it was loaded.
    bool ShownGameEdited() const;
    // The PGN tag lines (CR LF lines) an export writes for what the window shows: the shown
    // game of the file as its model writes them; during an analysis that game's tags with the
    // analysis's own start (SetUp and FEN); an entered game's from the boxes (`shown`), with
    // `movesText` for its PlyCount.
    std::string ExportTagLines(const pgn::GameHeader& shown, const std::string& movesText) const;
    // After another game is shown: CurrentPly becomes the ply the selection rule chooses.
    void ChoosePlyOfNewGame();

    // Whether position n may be shown: during an analysis not before the analysis began.
    bool PlyReachable(int n) const;
    // Reads position n of the active store (the analysis store while analysing) into buffers
    // 1 and 2; on failure they are as they were.
    platform::Status LoadPly(int n);

    // Begins an analysis at the position shown (buffer 1, ply CurrentPly): a fresh analysis
    // store holding that position, the game's StartFen and last ply set aside, StartFen the FEN
    // of the position (an exported analysis starts there), LastPly the start, PGN mode left.
    // When the store cannot be made the state is as it was.
    platform::Status BeginAnalysis();
    // Ends an analysis: the game's StartFen and last ply come back and the analysis store is
    // closed and removed. The game's own positions were never touched.
    void EndAnalysis();
    // Resume: ends the analysis and goes back to PGN mode at the ply where it began, which
    // becomes CurrentPly and is returned.
    int ResumeGame();

    // Plays from -> to in the current position; see core::PlayMove. The move goes into the
    // entered moves (the line on the board: a move played at an earlier position replaces the
    // rest of the line).
    MoveOutcome PlayMove(position::Square from, position::Square to,
                         const PromotionChooser& promote);
    // The move text of the game entered on the board, or of the analysis line: what the moves
    // box shows in entry mode and what its exports write. Empty after New Game, a set-up
    // start, the start of an analysis and Resume. The user's own typing in the box is sent
    // here too.
    const std::string& EnteredMoves() const { return enteredMoves_; }
    void EditEnteredMoves(std::string text) { enteredMoves_ = std::move(text); }

    // Program end: every file of the run is closed and the temporary files are removed.
    void CloseRunFiles();

    // ---- the state as the windows read it, and the small changes they ask for ----
    const AppState& State() const { return state_; }
    // The PGN file the next indexing opens.
    void ChoosePgnFile(const std::string& path) { state_.PgnSourceFile = path; }
    // The directory the file dialog showed last.
    void SetPgnDirectory(const std::string& directory) { state_.PgnDirectory = directory; }
    // The position shown becomes `ply` (held within 1..LastPly); ChoosePly also makes it the
    // ply chosen with the move scroll bar.
    void SetCurrentPly(int ply);
    void ChoosePly(int ply);
    // A position of a variation is shown: it is in buffers 1 and 2, and CurrentPly is `ply`.
    void ShowVariationPosition(int ply, const position::PositionRecord& position);
    // The ply shown when another game is loaded (Set Ply to Display).
    void SetPlySelection(int selection) { state_.PlySelection = selection; }
    // Whether an export or a search over the file's games runs.
    void SetCriteriaActive(bool active) { state_.CriteriaActive = active; }
    // Lists the legal moves of the position shown and keeps the listing's text.
    const std::string& ListLegalMoves();
    // A piece is picked up from `square` to be moved, or put down again.
    void PickUpPiece(position::Square square);
    void PutDownPiece() { state_.PieceSelected = false; }
    // Setup: the position being built, the piece chosen in the palette (its display glyph,
    // side and colour; an empty glyph clears squares), a square given the chosen piece (the
    // glyph's letter in `letters`, the display table's order), and a board with no pieces.
    void SetSetupPosition(const position::PositionRecord& position) { state_.SetupPosition = position; }
    // The shown position as a full FEN (all six fields), as Copy FEN puts it on the clipboard.
    std::string ShownFen() const;
    // Paste FEN: the position being set up becomes the one `fen` describes (blanks and line
    // ends around it dropped), read as a game's start position is, with the same checks. On
    // failure the setup position stays and the message says what is wrong.
    platform::Status SetupFromFen(std::string_view fen);
    void ChooseSetupPiece(const std::string& glyph, position::Side side, int colour);
    void PlaceChosenSetupPiece(position::Square square, const char (&letters)[6]);
    void ClearSetupBoard();
    // Chess960 in setup: whether the position being built castles by the Chess960 rules, and
    // start position `number` (0..959) as the position being built (false, nothing changed,
    // for a number out of range). RandomChess960Number draws one evenly.
    void SetSetupChess960(bool chess960) { state_.SetupPosition.Chess960 = chess960; }
    bool PlaceChess960Start(int number);
    int RandomChess960Number();
    // The positions that led to the one shown, oldest first, as an engine needs them to know
    // repetitions: back to the last capture or pawn move, at most `maxPlies`, from the game's
    // store (and the analysis store for the moves of an analysis). Just the shown position
    // when they cannot be read.
    std::vector<position::PositionRecord> RecentPositions(int maxPlies) const;
    // The marks of the shown position: the squares of the move that led to it (from the game
    // tree inside a variation, else from the stored position before it) and the squares its
    // comment's %csl and %cal colour; none in setup.
    BoardMarks Marks() const;
    // The clock, evaluation and mark commands of the file's game at the shown position: the
    // commands of its comment, and both sides' clocks (the other side's from the comment of
    // the move before). Empty outside the file's game, while its text is edited and inside a
    // variation for the clocks.
    struct PositionCommands {
        pgn::CommentCommands current;
        std::string whiteClock, blackClock;
    };
    PositionCommands ShownCommands() const;
    // Publishes the game the window shows into `fileName` (see exporting::PublishGame): the
    // shown game of the file as its model holds it (also while an analysis runs), otherwise
    // the entered game from the boxes (`shown`) and `enteredMoves`. Fails, naming why, when its
    // start position cannot be read.
    platform::Result<exporting::PublishGameResult> PublishShownGame(const std::string& fileName,
                                                                    const pgn::GameHeader& shown,
                                                                    const std::string& enteredMoves) const;
    // The piece display chosen in the View menu.
    void ChoosePieceDisplay(const PieceDisplayChoice& choice);
    // Turns the board round (Black at the bottom, or back); kept in the settings.
    void FlipBoard() { state_.BoardFlipped = !state_.BoardFlipped; }
    // The selection criteria of a criteria dialog, the position shown becoming the search
    // position (buffer 3) they compare with.
    void ReadCriteria(const exporting::CriteriaDialogState& dialog, exporting::SelectionCriteria& criteria);
    // The settings file written from the state (and the recent-export list); fails with why
    // not.
    platform::Status SaveSettings(const std::vector<std::string>& exportFiles);
    // The board's colours (white and black pieces, light and dark squares, the last move's
    // and the check's highlights), written to the settings file at once; fails with why the
    // file could not be written.
    struct BoardColors {
        int whitePiece, blackPiece, whiteSquare, blackSquare, lastMove, check;
    };
    platform::Status SaveBoardColors(const BoardColors& colors,
                                     const std::vector<std::string>& exportFiles);

private:
    AppState& state_;
    std::int64_t shownGame_ = 0;
    bool shownGameCut_ = false;  // only the first part of the shown game was loaded
    std::size_t shownGameBytes_ = pgn::kShownGameBytes;
    std::size_t shownGameMoves_ = pgn::kShownGameMoves;
    pgn::GameModel game_;
    std::vector<pgn::CommentIndexEntry> comments_;
    std::string enteredMoves_;
    int shownMove_ = -1;
    bool inVariation_ = false;
    int analysisMove_ = -1;
    std::mt19937 random_{std::random_device{}()};  // draws random Chess960 start positions
};

// The line the viewer shows for them: "White 0:02:30  Black 0:02:28  Eval +0.17", each part
// only when the game has it; empty when it has none.
std::string ClockLine(const Session::PositionCommands& commands);

}  // namespace core
