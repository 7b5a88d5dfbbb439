// The session's modes, the commands each one offers and the changes between them.
#include "core/session.h"

#include <algorithm>
#include <tuple>

#include "pgn/comment_text.h"
#include "pgn/fen.h"
#include "pgn/position_store.h"
#include "pgn/unfinished_backup.h"
#include "platform/byte_file.h"
#include "platform/file_status.h"
#include "position/chess960_start.h"
#include "position/legal_moves.h"
#include "position/legality.h"

namespace core {

// The flags are tested in order of precedence. Setup comes first because it can be entered during
// an analysis, which leaves AnalysisMode set underneath; Entry is what remains when no flag is
// set.
SessionMode ModeOf(const AppState& state) {
    if (state.SetupMode) return SessionMode::Setup;
    if (state.AnalysisMode) return SessionMode::Analysis;
    if (state.PgnMode) return SessionMode::Pgn;
    return SessionMode::Entry;
}

// Everything that works on games of the file needs both Pgn mode and an open file, gathered in
// `browsing`. The opening explorer is wider: with a file open it is offered in each mode but
// Setup, so also during an analysis.
CommandStates CommandsFor(SessionMode mode, bool pgnFileOpen) {
    CommandStates c;
    const bool browsing = mode == SessionMode::Pgn && pgnFileOpen;
    c.pgnItemsVisible = mode == SessionMode::Pgn;
    c.revise = mode == SessionMode::Pgn || mode == SessionMode::Entry;
    c.publishAll = browsing;
    c.analyze = browsing;
    c.annotate = browsing;
    c.resume = mode == SessionMode::Analysis;
    c.findGame = mode != SessionMode::Setup;
    c.findNext = mode != SessionMode::Setup;
    c.setPlyToDisplay = mode != SessionMode::Setup;
    c.setupChecked = mode == SessionMode::Setup;
    c.openingExplorer = pgnFileOpen && mode != SessionMode::Setup;
    return c;
}

// Picks the ply at which a newly loaded game opens. A positive selection is a ply, a negative one
// counts back from the end, and zero falls back to the ply last chosen, then to the current one.
// With lastPly 40, selection 999 gives 40, 12 gives 12 and -3 gives 37.
int PlyToShow(int plySelection, int chosenPly, int currentPly, int lastPly) {
    // A game without moves still has ply 1, its start; this also keeps the upper bound of the
    // clamp below from falling under the lower one.
    const int last = std::max(lastPly, 1);
    int ply;
    if (plySelection == 999)
        ply = last;
    else if (plySelection > 0)
        ply = plySelection;
    else if (plySelection < 0)
        ply = last + plySelection;
    else if (chosenPly > 0)
        ply = chosenPly;
    else
        ply = currentPly == 0 ? 1 : currentPly;
    // Selections outside the game land on its nearest end: with last 40, a selection of 50 gives
    // 40, and -60 first gives -20 and then 1.
    return std::clamp(ply, 1, last);
}

std::string NoGamesMessage(const std::string& path) { return "No games in " + path; }

// A second call returns at once, because by then PgnMode is already false and saving it again
// would lose the way back to the file. The setup board starts as a copy of the position shown,
// which itself stays unchanged.
void Session::EnterSetup() {
    if (state_.SetupMode) return;
    state_.SetupMode = true;
    state_.SetupReturnsToPgn = state_.PgnMode;
    state_.PgnMode = false;
    state_.SetupPosition = state_.PositionBuffers[1];
}

// Returns to the mode that setup was entered from. Without the guard, a call outside setup would
// overwrite PgnMode with the cleared return flag and so end browsing.
void Session::LeaveSetup() {
    if (!state_.SetupMode) return;
    state_.SetupMode = false;
    state_.PgnMode = state_.SetupReturnsToPgn;
    state_.SetupReturnsToPgn = false;
}

// Ends whatever mode is active and makes `start` ply 1 of an entered game. The state is changed
// before the store is written, so a failure returned here reports the write and does not bring the
// former game back.
platform::Status Session::StartGameFrom(const position::PositionRecord& start, bool setUp) {
    LeaveSetup();
    // This must come before the new values are set: EndAnalysis puts the former game's StartFen
    // and LastPly back, which would otherwise overwrite those of the new game.
    if (state_.AnalysisMode) EndAnalysis();
    ForgetShownGame();
    state_.PgnMode = false;
    state_.PgnFile.Close();
    state_.GameIndexFile.Close();

    position::PositionBuffers& buffers = state_.PositionBuffers;
    buffers[1] = start;
    position::CopyPosition(buffers, position::kCopyCurrentToWork);
    const bool white = start.SideToMove == position::Side::White;
    state_.SideToMoveInCheck =
        position::IsSquareAttacked(start, start.KingSquares[white ? 0 : 1],
                                   white ? position::Side::White : position::Side::Black);
    // Plies count positions and not moves: ply 1 is the start, and the first move leads to ply 2.
    state_.LastPly = state_.CurrentPly = state_.ChosenPly = 1;
    enteredMoves_.clear();
    state_.SetupGame = setUp;
    if (setUp) state_.StartFen = pgn::PositionToFen(start, 1);
    state_.LegalMovesText = position::ListLegalMoves(buffers).text;

    // Record 1 is the start; later records of the store are no longer read.
    pgn::FilePositionStore store(state_.PlyStoreFile);
    // The flush is part of the check, so that a start still held in a buffer is not reported as
    // stored.
    if (!store.WritePly(1, buffers[1]) || !store.Flush())
        return platform::Failure{store.LastError()};
    return {};
}

platform::Status Session::NewGame() {
    // The position numbers first, so that the new game starts at move 1.
    position::SetInitialPosition(state_.PositionBuffers);
    return StartGameFrom(state_.PositionBuffers[1], false);
}

// Starts a game from the numbered position at once and marks it as set up, so that its FEN is kept
// as the start. PlaceChess960Start only puts such a position on the setup board. A number that is
// refused leaves the session unchanged.
platform::Status Session::NewChess960Game(int number) {
    position::PositionRecord start;
    if (!position::WriteChess960StartPosition(start, number))
        return platform::Failure{std::string(kChess960NumberMessage)};
    position::CopyPosition(state_.PositionBuffers, position::kCopyCurrentToWork);
    return StartGameFrom(start, true);
}

// The position is built in a local record first, so a refused number leaves the setup board as it
// was.
bool Session::PlaceChess960Start(int number) {
    position::PositionRecord start;
    if (!position::WriteChess960StartPosition(start, number)) return false;
    state_.SetupPosition = start;
    return true;
}

int Session::RandomChess960Number() {
    return position::RandomChess960Number(random_);
}

// Tries the path on a file object of its own, so the PGN file the session has open is not
// disturbed by the test.
platform::Status Session::CheckReadable(const std::string& path) {
    platform::ByteFile probe;
    if (!probe.Open(path)) return platform::Failure{probe.LastError()};
    return {};
}

// Indexes the file named by PgnSourceFile and switches to browsing when at least one game was
// found. A run stopped early still leads to browsing with the games indexed so far; `stopped` and
// the message tell the caller about it.
FileIndexing Session::IndexPgnFile(pgn::IndexOptions options) {
    LeaveSetup();
    // No game of the file is shown until one is loaded from the new index.
    ForgetShownGame();
    const std::string& path = state_.PgnSourceFile;
    options.previousLineEnding = static_cast<pgn::PgnLineEnding>(state_.PgnLineEnding);
    const pgn::IndexResult result = pgn::IndexPgnFile(path, state_.PgnFile, state_.GameIndexPath,
                                                      state_.GameIndexFile, options);

    FileIndexing out;
    out.stopped = result.stopped;
    // An index without games is treated like a failure, as there would be nothing to load. The
    // message is the indexer's own when it failed or was stopped, and the "No games" text when it
    // read the file through and found none.
    if (!result.ok || result.gameCount == 0) {
        // Nothing to browse: an empty board in entry mode.
        out.message = !result.ok || result.stopped ? result.message : NoGamesMessage(path);
        state_.PgnFile.Close();
        state_.GameIndexFile.Close();
        state_.PgnGameCount = 0;
        state_.PgnMode = false;
        state_.AnalysisMode = false;
        state_.PositionBuffers[1] = pgn::EmptyBoard();
        position::CopyPosition(state_.PositionBuffers, position::kCopyCurrentToWork);
        // The store gets the empty board as ply 1, so that it agrees with LastPly and CurrentPly,
        // which go back to 1 below.
        pgn::FilePositionStore store(state_.PlyStoreFile);
        store.WritePly(1, state_.PositionBuffers[1]);
        state_.LastPly = state_.CurrentPly = 1;
        enteredMoves_.clear();
        return out;
    }
    state_.PgnLineEnding = result.lineEnding;
    state_.CurrentGameRecord = result.currentGameRecord;
    state_.PgnMode = true;
    state_.PgnGameCount = result.gameCount;
    // The stamp is kept for ReviseShownGame, which passes it on as the state of the file that the
    // index describes.
    state_.PgnIndexedStamp = result.stamp;
    out.browsing = true;
    if (result.stopped)
        out.message = result.message;
    else
        out.message = result.notice;
    out.backupNotice = pgn::UnfinishedBackupNotice(path, state_.PgnFile);
    return out;
}

// Setup counts as entry only when it was entered from there. The return flag rules out browsing,
// and AnalysisMode must be tested as well, since PgnMode is already off during an analysis and the
// return flag is then false.
bool Session::EnteredGameHasMoves() const {
    const SessionMode mode = Mode();
    const bool entered = mode == SessionMode::Entry ||
                         (mode == SessionMode::Setup && !state_.SetupReturnsToPgn &&
                          !state_.AnalysisMode);
    // Ply 1 is the start position, so a last ply of 2 means that one move was entered.
    return entered && state_.LastPly > 1;
}

bool Session::RevisionPossible() const {
    return state_.PgnFile.IsOpen() && state_.GameIndexFile.IsOpen() && state_.PgnGameCount >= 1;
}

// Fails only for a compressed file that could otherwise be revised. Success does not mean that a
// revision is possible; RevisionPossible answers that.
platform::Status Session::CheckRevisable() const {
    if (RevisionPossible() && state_.PgnFile.IsCompressed())
        return platform::Failure{pgn::CompressedRevisionMessage(state_.PgnSourceFile)};
    return {};
}

// Writes the shown game, with its edits, back to the PGN file. A game shown only in part is
// refused before anything is passed to the revision.
pgn::RevisionResult Session::ReviseShownGame() {
    if (shownGameCut_) {
        // Written back, the part shown would take the place of the whole game.
        pgn::RevisionResult refused;
        refused.names = pgn::RevisionFileNames(state_.PgnSourceFile);
        refused.message = "Cannot revise " + state_.PgnSourceFile + ": game " +
                          std::to_string(shownGame_) +
                          " is shown only in part, as it is too long, and its other moves would "
                          "be lost. The file is unchanged.";
        return refused;
    }
    pgn::RevisionRequest request;
    request.pgnPath = state_.PgnSourceFile;
    request.pgnFile = &state_.PgnFile;
    request.index = &state_.GameIndexFile;
    request.lineEnding = static_cast<pgn::PgnLineEnding>(state_.PgnLineEnding);
    request.indexedStamp = state_.PgnIndexedStamp;
    request.gameCount = state_.PgnGameCount;
    request.gameNumber = shownGame_;
    request.game = game_;
    pgn::RevisionResult result = pgn::RevisePgnFile(request);
    // The edit marks are cleared only after success, so after a failed revision ShownGameEdited
    // still reports the changes and they can be tried again.
    if (result.ok) {
        game_.MarkUnedited();
        state_.PgnTextEdited = false;
    }
    return result;
}

// Brings the session to the state of no file game: number 0 and move -1 stand for none. The
// methods that need a game test shownGame_ < 1, so they do nothing from here until ShowGame
// succeeds.
void Session::ForgetShownGame() {
    shownGame_ = 0;
    shownMove_ = -1;
    inVariation_ = false;
    analysisMove_ = -1;
    shownGameCut_ = false;
    game_ = pgn::GameModel{};
    comments_.clear();
    state_.PgnTextEdited = false;
}

void Session::EditHeader(const pgn::GameHeader& shown) {
    if (shownGame_ < 1) return;
    game_.TakeShownHeader(shown);
}

// The flag is set only when the model took the text. From then on EditComment, WalkableTree and
// ShownCommands hold back, since the comment places and the tree belong to the text as it was
// loaded.
bool Session::EditMovetext(std::string text) {
    if (shownGame_ < 1 || !game_.SetMovetext(std::move(text))) return false;
    state_.PgnTextEdited = true;
    return true;
}

void Session::SetEngineLines(int lines) { state_.EngineLinesSetting = std::to_string(lines); }

// Changes the text of one comment and returns the whole new movetext, or nothing when the comment
// cannot be edited. `bracePos` is the offset at which the comment stands in the movetext, the same
// number the comment index holds.
std::optional<std::string> Session::EditComment(std::size_t bracePos, std::string_view text) {
    // Once the moves box is edited by hand the comment index no longer says where the comments
    // stand, so a position from it could name another comment.
    if (shownGame_ < 1 || state_.PgnTextEdited) return std::nullopt;
    // The text edited is the comment as shown, without its clock, evaluation and mark
    // commands: they go back in with it, so the file keeps them.
    const std::optional<std::string> old = game_.CommentAt(bracePos);
    if (!old) return std::nullopt;
    const std::optional<std::ptrdiff_t> grown =
        game_.SetCommentAt(bracePos, pgn::CommentWithCommands(*old, text));
    if (!grown) return std::nullopt;
    // The comments after the edited one have moved by as much as it grew.
    for (pgn::CommentIndexEntry& entry : comments_) {
        if (entry.BracePos > bracePos) {
            // The growth is signed, as a comment may also get shorter. If the comment at 100 grows
            // by 5, an entry at 250 moves to 255; if it shrinks by 5, the entry moves to 245. The
            // edited comment's own entry stays at 100.
            entry.BracePos = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(entry.BracePos) + *grown);
        }
    }
    return game_.Movetext();
}

// Gives the tag lines for an export. While browsing they come straight from the game's model; an
// entered game or an analysis takes the header as shown, with the session's own start position.
std::string Session::ExportTagLines(const pgn::GameHeader& shown, const std::string& movesText) const {
    constexpr std::string_view kCrLf = "\r\n";
    const bool fileGame = shownGame_ >= 1 && state_.PgnFile.IsOpen();
    if (fileGame && Mode() == SessionMode::Pgn) return game_.HeaderText(kCrLf);
    pgn::GameHeader header = shown;
    header.SetupGame = state_.SetupGame;
    // During an analysis this is the FEN of the position where the analysis began, because
    // BeginAnalysis replaces StartFen; the tags read from the file are still carried along below.
    header.StartFen = state_.StartFen;
    if (fileGame) header.FileTags = game_.Header().FileTags;
    return pgn::EnteredGame(header, movesText, state_.AnalysisMode).HeaderText(kCrLf);
}

// Returns the move tree only while it matches the text shown, else null. The pointer leads into
// game_, so it must not be kept across ShowGame or ForgetShownGame, which replace the model.
const pgn::GameTree* Session::WalkableTree() const {
    if (Mode() != SessionMode::Pgn || shownGame_ < 1 || state_.PgnTextEdited || game_.Tree().Empty())
        return nullptr;
    return &game_.Tree();
}

// Ties the tree to the current ply after a step along the main line, so CurrentPly must be set
// before this is called.
void Session::ShowMainLinePly() {
    inVariation_ = false;
    shownMove_ = game_.Tree().Empty() ? -1 : game_.Tree().MainLineMove(state_.CurrentPly);
}

// Shows move `m` of the tree, or the start when `m` is negative. For a main line move it returns
// the ply, and the board itself is not changed here; for a variation move it puts the position on
// the board and returns 0.
int Session::ShowTreeMove(int m) {
    const pgn::GameTree& tree = game_.Tree();
    if (m < 0 || tree.Move(m).line == 0) {
        const int ply = m < 0 ? 1 : tree.Move(m).ply;
        inVariation_ = false;
        shownMove_ = m;
        ChoosePly(ply);
        return ply;
    }
    shownMove_ = m;
    inVariation_ = true;
    // Positions inside variations are not in the ply store, so the tree supplies this one.
    ShowVariationPosition(tree.Move(m).ply, tree.PositionAfter(m));
    return 0;
}

// Variations hang on the move they replace. The choices at the shown position are therefore those
// of the next move in its line, not those of the shown move.
std::vector<int> Session::VariationsAhead() const {
    const pgn::GameTree& tree = game_.Tree();
    return tree.VariationsOf(tree.NextInLine(shownMove_));
}

// Gives the neighbour of the shown variation move, without showing it. Forward ends with nothing
// at the last move of the line; backward gives the parent, which at the first move of a variation
// lies outside that variation.
std::optional<int> Session::StepInVariation(int direction) const {
    if (!inVariation_ || shownMove_ < 0) return std::nullopt;
    const pgn::TreeMove& move = game_.Tree().Move(shownMove_);
    if (direction > 0) {
        if (move.next < 0) return std::nullopt;
        return move.next;
    }
    return move.parent;
}

// The move after which the variation branches off, so that passing it to ShowTreeMove leaves the
// variation.
std::optional<int> Session::VariationStart() const {
    if (!inVariation_ || shownMove_ < 0) return std::nullopt;
    const pgn::GameTree& tree = game_.Tree();
    return tree.Line(tree.Move(shownMove_).line).startParent;
}

bool Session::ShownGameEdited() const {
    return Mode() == SessionMode::Pgn && RevisionPossible() && shownGame_ >= 1 && game_.Edited();
}

// Loads game `n` and makes it the shown one. When loading fails, the session keeps its record of
// the former game; the fields below are set only after success.
pgn::LoadedGame Session::ShowGame(std::int64_t n, platform::LongReadProgressFn progress) {
    pgn::FilePositionStore store(state_.PlyStoreFile);
    state_.PgnFile.SetLongReadProgress(std::move(progress));
    pgn::LoadedGame game = pgn::LoadGame(state_.PgnFile, state_.GameIndexFile, n,
                                         state_.PositionBuffers, store, nullptr, shownGameBytes_,
                                         shownGameMoves_);
    // The handler is taken off again whether or not the load succeeded, so that later reads of the
    // file do not call into a caller that has finished.
    state_.PgnFile.SetLongReadProgress({});
    if (!game.ok) return game;
    shownGame_ = n;
    shownGameCut_ = game.cut;
    // The session keeps the game's text in its model; the window shows it from there, so
    // the result carries no second copy of a long movetext.
    game_ = std::move(game.model);
    game.model = pgn::GameModel{};
    comments_ = game.replay.Comments;
    state_.PgnTextEdited = false;
    shownMove_ = -1;
    inVariation_ = false;
    state_.CurrentGameRecord = game.record;
    state_.SetupGame = game.header.SetupGame;
    state_.StartFen = game.header.StartFen;
    // The store now holds this game's positions, however far the replay got.
    state_.LastPly = game.replay.LastPly < 1 ? 1 : game.replay.LastPly;
    state_.SideToMoveInCheck = game.replay.SideToMoveInCheck;
    // The ply carries over from the game shown before: at ply 60, a new game with 41 plies opens
    // at 41.
    state_.CurrentPly = std::clamp(state_.CurrentPly, 1, state_.LastPly);
    return game;
}

// Must run after ShowGame, because a selection counted from the end depends on the new game's
// LastPly.
void Session::ChoosePlyOfNewGame() {
    state_.CurrentPly =
        PlyToShow(state_.PlySelection, state_.ChosenPly, state_.CurrentPly, state_.LastPly);
}

// The analysis store begins at the ply where the analysis started, so earlier plies cannot be
// loaded while it is on.
bool Session::PlyReachable(int n) const {
    return !state_.AnalysisMode || n >= state_.AnalysisReturnPly;
}

// Puts a stored position on the board. It is read into a local record first, so a failed read
// leaves the board as it was. CurrentPly is not changed here; the caller sets it.
platform::Status Session::LoadPly(int n) {
    pgn::FilePositionStore store(state_.AnalysisMode ? state_.AnalysisStoreFile
                                                           : state_.PlyStoreFile);
    position::PositionRecord record;
    if (!store.ReadPly(n, record)) return platform::Failure{store.LastError()};
    state_.PositionBuffers[1] = record;
    position::CopyPosition(state_.PositionBuffers, position::kCopyCurrentToWork);
    return {};
}

// Starts a line of its own at the current position and sets aside the game's last ply and start
// FEN for EndAnalysis to put back.
platform::Status Session::BeginAnalysis() {
    // The store is made first, so that a failure leaves the game as it was.
    platform::RecordFile& file = state_.AnalysisStoreFile;
    file.Close();
    platform::RemoveFileIfExists(state_.AnalysisStorePath);
    const int start = state_.CurrentPly;
    pgn::FilePositionStore store(file);
    // The position is stored under its game ply, not as ply 1, so the numbering runs on: an
    // analysis begun at ply 12 has its first move at 13, and AnalysisReturnPly serves both stores
    // as the border.
    if (!file.Open(state_.AnalysisStorePath, static_cast<int>(position::kPositionRecordSize), true) ||
        !store.WritePly(start, state_.PositionBuffers[1]) || !store.Flush()) {
        // The reason is copied before the cleanup, since the calls after it work on the same file.
        const std::string why = file.LastError();
        file.Close();
        platform::RemoveFileIfExists(state_.AnalysisStorePath);
        return platform::Failure{why.empty() ? "The analysis store could not be made" : why};
    }
    state_.AnalysisMode = true;
    state_.AnalysisReturnPly = start;
    // The analysis is a line of its own; Resume comes back to a variation move it began at.
    analysisMove_ = inVariation_ ? shownMove_ : -1;
    inVariation_ = false;
    state_.GameStartFen = state_.StartFen;
    state_.StartFen = pgn::PositionToFen(state_.PositionBuffers[1], 1);
    // The analysis line starts here: the step buttons and the moves see only its positions.
    state_.GameLastPly = state_.LastPly;
    // The game's own later plies must not be reachable from here: begun at ply 12 of a game with
    // 40, LastPly is 12 and grows only with the moves of the analysis, while 40 waits in
    // GameLastPly.
    state_.LastPly = start;
    state_.PgnMode = false;
    enteredMoves_.clear();
    return {};
}

// Undoes what BeginAnalysis set aside and deletes the store, so the analysed line is gone. It
// leaves CurrentPly and PgnMode alone, because a new game sets its own; ResumeGame sets them for a
// return to the file.
void Session::EndAnalysis() {
    state_.AnalysisMode = false;
    enteredMoves_.clear();
    state_.StartFen = state_.GameStartFen;
    state_.LastPly = state_.GameLastPly;
    state_.AnalysisStoreFile.Close();
    platform::RemoveFileIfExists(state_.AnalysisStorePath);
}

// Returns the ply where the analysis began. The board still shows the analysis until the caller
// loads that position.
int Session::ResumeGame() {
    EndAnalysis();
    state_.CurrentPly = state_.AnalysisReturnPly;
    state_.PgnMode = true;
    return state_.CurrentPly;
}

// The rules are applied by the free function of the same name. The text of the entered moves is
// taken over only for a move that was played, so another outcome cannot alter it.
MoveOutcome Session::PlayMove(position::Square from, position::Square to,
                              const PromotionChooser& promote) {
    MoveOutcome r = core::PlayMove(state_, from, to, enteredMoves_, promote);
    if (r.status == MoveStatus::Played) enteredMoves_ = r.movesText;
    return r;
}

void Session::SetCurrentPly(int ply) {
    state_.CurrentPly = std::clamp(ply, 1, std::max(state_.LastPly, 1));
}

// Also remembers the ply as the user's choice, which PlyToShow uses for the next game. It takes
// the value after the clamp, so a ply past the end is not remembered as such.
void Session::ChoosePly(int ply) {
    SetCurrentPly(ply);
    state_.ChosenPly = state_.CurrentPly;
}

// The ply is set without the clamp of SetCurrentPly, because a variation may run past the last ply
// of the main line. ChosenPly stays as it was.
void Session::ShowVariationPosition(int ply, const position::PositionRecord& position) {
    state_.CurrentPly = ply;
    state_.PositionBuffers[1] = position;
    position::CopyPosition(state_.PositionBuffers, position::kCopyCurrentToWork);
}

const std::string& Session::ListLegalMoves() {
    state_.LegalMovesText = position::ListLegalMoves(state_.PositionBuffers).text;
    return state_.LegalMovesText;
}

void Session::PickUpPiece(position::Square square) {
    state_.SelectedSquare = square;
    state_.PieceSelected = true;
}

void Session::ChooseSetupPiece(const std::string& glyph, position::Side side, int colour) {
    state_.SetupPieceGlyph = glyph;
    state_.SetupPieceSide = side;
    state_.SetupPieceColour = colour;
}

// Finds the chosen glyph among the six of PieceDisplay and places the letter with the same index,
// so both lists must be in the same order. No glyph, or one not in the list, places a blank and so
// empties the square.
void Session::PlaceChosenSetupPiece(position::Square square, const char (&letters)[6]) {
    char piece = ' ';
    for (int k = 0; k < 6; ++k) {
        if (!state_.SetupPieceGlyph.empty() && state_.SetupPieceGlyph == state_.PieceDisplay[k]) piece = letters[k];
    }
    state_.SetupPosition.Squares[square.Index()] = position::SquareEntry{piece, state_.SetupPieceSide};
}

std::string Session::ShownFen() const { return pgn::PositionToFen(state_.PositionBuffers[1], 1); }

// Blanks around the text, such as a line end from pasting, are dropped before it is read. The
// setup board changes only when the FEN was accepted.
platform::Status Session::SetupFromFen(std::string_view fen) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!fen.empty() && blank(fen.front())) fen.remove_prefix(1);
    while (!fen.empty() && blank(fen.back())) fen.remove_suffix(1);
    const pgn::FenReadResult read = pgn::ReadStartFen(fen);
    if (!read.ok) {
        std::string message = read.message;
        if (!read.reason.empty()) message += ": " + read.reason;
        return platform::Failure{message};
    }
    state_.SetupPosition = read.position;
    return {};
}

// Empties the board and also drops the chosen piece, so the next square clicked is not filled with
// the former choice.
void Session::ClearSetupBoard() {
    for (position::SquareEntry& e : state_.SetupPosition.Squares)
        e = position::SquareEntry{' ', position::Side::Black};
    ChooseSetupPiece("", position::Side::Black, 0);
}

// The colours take effect in the state before they are written, so they stay in use for this run
// even when saving fails.
platform::Status Session::SaveBoardColors(const BoardColors& colors,
                                          const std::vector<std::string>& exportFiles) {
    state_.WhitePieceColor = colors.whitePiece;
    state_.BlackPieceColor = colors.blackPiece;
    state_.WhiteSquareColor = colors.whiteSquare;
    state_.BlackSquareColor = colors.blackSquare;
    state_.LastMoveColor = colors.lastMove;
    state_.CheckColor = colors.check;
    return core::SaveSettings(state_, exportFiles);
}

// Collects clocks, evaluation and marks from the comments at the shown position. Nothing is
// returned after a hand edit of the movetext, since the brace positions may then point elsewhere.
Session::PositionCommands Session::ShownCommands() const {
    PositionCommands out;
    if (shownGame_ < 1 || state_.SetupMode || state_.PgnTextEdited) return out;
    // The commands of several comments of one move read as those of one text: a later one of
    // a kind wins, the marks are gathered.
    const auto commandsOf = [this](const std::vector<std::size_t>& braces) {
        pgn::CommentCommands all;
        for (const std::size_t bracePos : braces) {
            const std::optional<std::string_view> comment = pgn::CommentAt(game_.Movetext(), bracePos);
            if (!comment || !pgn::HasCommentCommands(*comment)) continue;
            pgn::CommentCommands c = pgn::ReadCommentCommands(*comment);
            if (!c.clock.empty()) all.clock = std::move(c.clock);
            if (!c.elapsed.empty()) all.elapsed = std::move(c.elapsed);
            if (!c.eval.empty()) all.eval = std::move(c.eval);
            all.squares.insert(all.squares.end(), c.squares.begin(), c.squares.end());
            all.arrows.insert(all.arrows.end(), c.arrows.begin(), c.arrows.end());
        }
        return all;
    };
    if (inVariation_ && shownMove_ >= 0) {
        out.current = commandsOf(game_.Tree().Move(shownMove_).comments);
        return out;
    }
    // Positions past the start of the analysis are not in the game, so the game's comments at the
    // same ply numbers do not belong to them.
    if (state_.AnalysisMode && state_.CurrentPly > state_.AnalysisReturnPly) return out;
    // The comments after a move hold the clock of the side that made it; those after the move
    // before hold the other side's.
    const auto firstAt = [this, &commandsOf](int ply) {
        std::vector<std::size_t> braces;
        for (const pgn::CommentIndexEntry& entry : comments_)
            if (entry.AfterPly == ply) braces.push_back(entry.BracePos);
        return commandsOf(braces);
    };
    out.current = firstAt(state_.CurrentPly);
    const pgn::CommentCommands before =
        state_.CurrentPly > 1 ? firstAt(state_.CurrentPly - 1) : pgn::CommentCommands{};
    // The side that is not to move made the last move. With Black to move, the clock at this ply
    // is White's, and Black's comes from the ply before.
    const bool whiteMoved = state_.PositionBuffers[1].SideToMove == position::Side::Black;
    (whiteMoved ? out.whiteClock : out.blackClock) = out.current.clock;
    (whiteMoved ? out.blackClock : out.whiteClock) = before.clock;
    return out;
}

// Joins the parts that are present with two spaces. Clocks 1:02:03 and 0:59:00 with evaluation
// 0.17 give "White 1:02:03  Black 0:59:00  Eval +0.17"; a missing part leaves no gap.
std::string ClockLine(const Session::PositionCommands& c) {
    std::string line;
    if (!c.whiteClock.empty()) line += "White " + c.whiteClock;
    if (!c.blackClock.empty()) line += (line.empty() ? "" : "  ") + std::string("Black ") + c.blackClock;
    if (!c.current.eval.empty()) {
        const std::string& e = c.current.eval;
        // A plain number gets its sign, as evaluations are read: +0.17, -1.05, #3.
        const bool hasSign = e[0] == '-' || e[0] == '+' || e[0] == '#';
        line += (line.empty() ? "" : "  ") + std::string("Eval ") + (hasSign ? "" : "+") + e;
    }
    return line;
}

// Gathers the coloured squares and the last move for drawing the board. An arrow is shown by
// colouring the squares at both its ends.
BoardMarks Session::Marks() const {
    BoardMarks marks;
    if (state_.SetupMode) return marks;
    const position::PositionRecord& shown = state_.PositionBuffers[1];
    // The squares and arrows the comment of the shown position colours.
    const pgn::CommentCommands commands = ShownCommands().current;
    for (const pgn::CommentMark& m : commands.squares) marks.squares.push_back({m.from, m.colour});
    for (const pgn::CommentMark& m : commands.arrows) {
        marks.squares.push_back({m.from, m.colour});
        marks.squares.push_back({*m.to, m.colour});
    }
    if (inVariation_ && shownMove_ >= 0) {
        const pgn::TreeMove& move = game_.Tree().Move(shownMove_);
        // A null move has no squares to mark, so lastMove stays unset.
        if (!position::IsNullMove(move.played))
            marks.lastMove = FromToSquares{move.played.from, move.played.to};
    } else if (state_.CurrentPly > 1) {
        const int before = state_.CurrentPly - 1;
        // Picks the store that holds the ply before. With an analysis begun at ply 12, the board
        // at ply 13 is compared with ply 12 of the analysis store, and the board at ply 12 with
        // ply 11 of the game's store.
        const bool analysed = state_.AnalysisMode && before >= state_.AnalysisReturnPly;
        pgn::FilePositionStore store(analysed ? state_.AnalysisStoreFile : state_.PlyStoreFile);
        position::PositionRecord record;
        if (store.ReadPly(before, record)) {
            // The stores hold positions without the moves between them, so the move is worked out
            // from the difference of the two. If the earlier position cannot be read, the board is
            // simply shown without a last move.
            marks.lastMove = MovedSquares(record, shown);
        }
    }
    return marks;
}

// Returns the positions that matter for repetition, oldest first, ending with the one shown.
// `maxPlies` must not be negative, as it is the upper bound of a clamp that starts at 0.
std::vector<position::PositionRecord> Session::RecentPositions(int maxPlies) const {
    const position::PositionRecord& shown = state_.PositionBuffers[1];
    // A position before the last capture or pawn move cannot occur again.
    const int last = state_.CurrentPly;
    // At ply 20 with a halfmove clock of 5 this gives 15, so the six positions from 15 to 20 are
    // read. A set-up start can bring a clock larger than the plies played, hence the lower limit
    // of 1.
    const int first = std::max(1, last - std::clamp<int>(shown.HalfmoveClock, 0, maxPlies));
    std::vector<position::PositionRecord> line;
    for (int n = first; n <= last; ++n) {
        const bool analysed = state_.AnalysisMode && n >= state_.AnalysisReturnPly;
        pgn::FilePositionStore store(analysed ? state_.AnalysisStoreFile : state_.PlyStoreFile);
        position::PositionRecord record;
        if (!store.ReadPly(n, record)) return {shown};
        line.push_back(record);
    }
    // The stored line must end in the position on the board. A variation move is shown without
    // being stored, so there the shown position is returned alone instead of a history that is not
    // its own.
    if (line.empty() || !(line.back() == shown)) return {shown};
    return line;
}

// A game of the file is published from its model, also during an analysis, so the analysed moves
// are not included. Otherwise the entered moves are published, with their start read from ply 1 of
// the store.
platform::Result<exporting::PublishGameResult> Session::PublishShownGame(
    const std::string& fileName, const pgn::GameHeader& shown, const std::string& enteredMoves) const {
    const bool fileGame = shownGame_ >= 1 && (state_.PgnMode || state_.AnalysisMode);
    if (fileGame) {
        return exporting::PublishGame(fileName, game_.Header(), game_.Movetext(), game_.Start(),
                                      game_.Header().SetupGame);
    }
    position::PositionRecord start;
    pgn::FilePositionStore store(state_.PlyStoreFile);
    if (!store.ReadPly(1, start)) return platform::Failure{store.LastError()};
    return exporting::PublishGame(fileName, shown, enteredMoves, start, state_.SetupGame);
}

void Session::ChoosePieceDisplay(const PieceDisplayChoice& choice) {
    state_.PieceDisplay = choice.PieceDisplay;
    state_.FigurineMode = choice.FigurineMode;
}

void Session::ReadCriteria(const exporting::CriteriaDialogState& dialog,
                           exporting::SelectionCriteria& criteria) {
    exporting::ReadCriteria(dialog, state_.PositionBuffers, criteria);
}

platform::Status Session::SaveSettings(const std::vector<std::string>& exportFiles) {
    return core::SaveSettings(state_, exportFiles);
}

// Closes the files before removing them, as some platforms refuse to delete an open file. Only the
// stores and the index made for the run are deleted; the user's PGN file is just closed.
void Session::CloseRunFiles() {
    state_.PlyStoreFile.Close();
    state_.PgnFile.Close();
    state_.GameIndexFile.Close();
    state_.AnalysisStoreFile.Close();
    for (const std::string* path :
         {&state_.PlyStorePath, &state_.GameIndexPath, &state_.AnalysisStorePath}) {
        platform::RemoveFileIfExists(*path);
    }
}

}  // namespace core
