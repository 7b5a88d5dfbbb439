// The session's modes and the commands each mode offers, without a window.
#include <gtest/gtest.h>

#include "core/session.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "pgn/fen.h"
#include "pgn/game_index.h"
#include "platform/file_status.h"
#include "platform/temp_dir.h"
#include "position/legal_moves.h"

namespace core {
namespace {

// Exercises the session as it moves between entering a game, browsing a file, analysing and
// setting up a position. Tests change the shared state directly, call the session, then check the
// state, the store files and the PGN file on disk. Entering analysis or setup keeps aside what is
// needed to come back, and much of the checking is that it returns unchanged. Later tests take a
// file through indexing, showing, editing and revising, in that order.
TEST(Session, ModeOfPutsSetupBeforeTheModeItReturnsTo) {
    AppState s;
    EXPECT_EQ(ModeOf(s), SessionMode::Entry);
    s.PgnMode = true;
    EXPECT_EQ(ModeOf(s), SessionMode::Pgn);
    s.PgnMode = false;
    s.AnalysisMode = true;
    EXPECT_EQ(ModeOf(s), SessionMode::Analysis);
    // AnalysisMode is still set here. Setup must be asked about first, or the session would report
    // the mode underneath it.
    s.SetupMode = true;
    EXPECT_EQ(ModeOf(s), SessionMode::Setup);
}

TEST(Session, CommandsFollowTheMode) {
    struct Case {
        SessionMode mode;
        // Browsing is tried both with and without an open file: analyze and publishAll depend on
        // it, while revise and the PGN menu items do not.
        bool fileOpen;
        bool revise, analyze, resume, publishAll, find, setPly, setupChecked, pgnItems;
    } cases[] = {
        {SessionMode::Entry, false, true, false, false, false, true, true, false, false},
        {SessionMode::Pgn, true, true, true, false, true, true, true, false, true},
        {SessionMode::Pgn, false, true, false, false, false, true, true, false, true},
        {SessionMode::Analysis, true, false, false, true, false, true, true, false, false},
        {SessionMode::Setup, true, false, false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // The expectations below do not say which row they belong to, so the trace adds the mode
        // to a failure. The two Pgn rows give the same number.
        SCOPED_TRACE(static_cast<int>(c.mode));
        const CommandStates s = CommandsFor(c.mode, c.fileOpen);
        EXPECT_EQ(s.revise, c.revise);
        EXPECT_EQ(s.analyze, c.analyze);
        EXPECT_EQ(s.resume, c.resume);
        EXPECT_EQ(s.publishAll, c.publishAll);
        EXPECT_EQ(s.findGame, c.find);
        EXPECT_EQ(s.findNext, c.find);
        EXPECT_EQ(s.setPlyToDisplay, c.setPly);
        EXPECT_EQ(s.setupChecked, c.setupChecked);
        EXPECT_EQ(s.pgnItemsVisible, c.pgnItems);
    }
}

// The session works on the state it is given, so state must be declared before it. SetUp opens no
// store; tests that need the ply store open it themselves.
struct SessionModesTest : ::testing::Test {
    platform::TempDir dir;
    AppState state;
    Session session{state};
    void SetUp() override {
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
        state.AnalysisStorePath = dir.FilePath("ch-ana.tmp");
        position::SetInitialPosition(state.PositionBuffers);
        state.PgnMode = true;
        // The current ply differs from the last one so that a test can tell which of them was kept
        // or restored.
        state.CurrentPly = 20;
        state.LastPly = 33;
        // This text is not a FEN. It serves as a mark that shows whether the game's own start was
        // put back.
        state.StartFen = "game fen";
    }
};

// Beginning an analysis makes the shown position its start: ply 20 becomes both the return ply and
// the last ply, and StartFen is taken from the board. Ending it restores 33 and the old StartFen.
TEST_F(SessionModesTest, BeginSetsTheGameAsideAndEndGivesItBack) {
    ASSERT_TRUE(session.BeginAnalysis().ok);
    EXPECT_EQ(ModeOf(state), SessionMode::Analysis);
    EXPECT_FALSE(state.PgnMode);
    EXPECT_EQ(state.AnalysisReturnPly, 20);
    EXPECT_EQ(state.LastPly, 20);
    EXPECT_EQ(state.StartFen, pgn::PositionToFen(state.PositionBuffers[1], 1));
    std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
    // The analysis keeps the game's ply numbers, so its first record is 20 and not 1.
    EXPECT_TRUE(state.AnalysisStoreFile.Read(20, bytes));
    EXPECT_EQ(bytes, position::EncodePositionRecord(state.PositionBuffers[1]));

    session.EndAnalysis();
    EXPECT_FALSE(state.AnalysisMode);
    EXPECT_EQ(state.LastPly, 33);
    EXPECT_EQ(state.StartFen, "game fen");
    EXPECT_FALSE(state.AnalysisStoreFile.IsOpen());
    // The analysis store is a temporary file: ending the analysis deletes it as well as closing
    // it.
    EXPECT_TRUE(platform::PathMissing(state.AnalysisStorePath));
}

TEST_F(SessionModesTest, AStoreThatCannotBeMadeChangesNothing) {
    // The folder "gone" is never made, so the store cannot be created. The checks below hold only
    // if the session opens the store before it changes any mode, ply or start position.
    state.AnalysisStorePath = dir.FilePath("gone") + "/ch-ana.tmp";
    const platform::Status begun = session.BeginAnalysis();
    EXPECT_FALSE(begun.ok);
    EXPECT_NE(begun.message, "");
    EXPECT_EQ(ModeOf(state), SessionMode::Pgn);
    EXPECT_EQ(state.LastPly, 33);
    EXPECT_EQ(state.StartFen, "game fen");
    EXPECT_FALSE(state.AnalysisStoreFile.IsOpen());
}

TEST_F(SessionModesTest, SetupLeftUnchangedGoesBackToTheModeBefore) {
    for (bool fromPgn : {true, false}) {
        state.PgnMode = fromPgn;
        // EnterSetup clears PgnMode, so it must remember the flag for LeaveSetup to set it again.
        // The second round shows that nothing is set when setup was entered from entry mode.
        session.EnterSetup();
        EXPECT_EQ(ModeOf(state), SessionMode::Setup);
        EXPECT_FALSE(state.PgnMode);  // no game of the file is browsed while setting up
        session.LeaveSetup();
        EXPECT_EQ(ModeOf(state), fromPgn ? SessionMode::Pgn : SessionMode::Entry);
    }
}

TEST_F(SessionModesTest, OnlyAnEnteredGameWithMovesIsWorthAQuestion) {
    // The third and fourth rows look the same once setup is on, with PgnMode cleared and five
    // plies. What separates them is the mode remembered on entering setup.
    struct Case {
        bool pgn, analysis, setup;
        int lastPly;
        bool asks;
    } cases[] = {
        {false, false, false, 5, true},   // entry mode with moves
        {false, false, false, 1, false},  // nothing played yet
        {false, false, true, 5, true},    // setup entered from it: Cancel goes back to it
        {true, false, true, 5, false},    // setup entered while browsing a file
        {true, false, false, 5, false},   // a game of the file
        {false, true, false, 5, false},   // an analysis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pgn << c.analysis << c.setup << c.lastPly);
        state.PgnMode = c.pgn;
        state.AnalysisMode = c.analysis;
        state.SetupMode = false;
        // The mode flags are set before this call because EnterSetup reads them to know where to
        // return.
        if (c.setup) session.EnterSetup();
        state.LastPly = c.lastPly;
        EXPECT_EQ(session.EnteredGameHasMoves(), c.asks);
        // Ends setup so that the next row does not start inside it. The other flags are set anew
        // at the top of the loop.
        session.LeaveSetup();
    }
}

TEST_F(SessionModesTest, ANewGameLeavesEveryModeAndStoresItsStart) {
    ASSERT_TRUE(state.PlyStoreFile.Open(dir.FilePath("do-zeza.tmp"),
                                        static_cast<int>(position::kPositionRecordSize), true));
    // Analysis and then setup are entered one on top of the other, so that starting a game has to
    // leave both and remove the analysis store.
    ASSERT_TRUE(session.BeginAnalysis().ok);
    session.EnterSetup();
    position::PositionRecord start = state.PositionBuffers[1];
    // With Black to move, the start differs from the initial position on the board, so the checks
    // on StartFen and the stored record cannot pass by accident.
    start.SideToMove = position::Side::Black;
    const platform::Status started = session.StartGameFrom(start, true);
    EXPECT_TRUE(started.ok) << started.message;
    EXPECT_EQ(ModeOf(state), SessionMode::Entry);
    EXPECT_FALSE(state.AnalysisStoreFile.IsOpen());
    EXPECT_TRUE(platform::PathMissing(state.AnalysisStorePath));
    EXPECT_EQ(state.LastPly, 1);
    EXPECT_EQ(state.CurrentPly, 1);
    // The flag follows the second argument of StartGameFrom: true here, and false in the call
    // further down, which clears it again.
    EXPECT_TRUE(state.SetupGame);
    EXPECT_EQ(state.StartFen, pgn::PositionToFen(start, 1));
    // Black has 20 moves from the usual array: 16 by pawns and 4 by knights.
    EXPECT_EQ(state.LegalMovesText.rfind("Black has  20 legal moves:", 0), 0u);
    std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
    EXPECT_TRUE(state.PlyStoreFile.Read(1, bytes));
    EXPECT_EQ(bytes, position::EncodePositionRecord(start));

    // A store that cannot be written is reported; the game starts all the same.
    state.PlyStoreFile.Close();
    const platform::Status unstored = session.StartGameFrom(start, false);
    EXPECT_FALSE(unstored.ok);
    EXPECT_NE(unstored.message, "");
    EXPECT_FALSE(state.SetupGame);
    EXPECT_EQ(state.LastPly, 1);
}

// A positive selection names a ply and a negative one counts back from the last: -4 of 31 gives
// 27. Zero falls back on the chosen ply, then on the current one. The result is held between 1 and
// the last ply, and 1 wins when the last ply is 0.
TEST(Session, PlyToShowFollowsTheSelectionRule) {
    struct Case {
        int selection, chosen, current, last, ply;
    } cases[] = {
        {1, 7, 7, 31, 1},    {999, 7, 7, 31, 31}, {25, 7, 7, 31, 25}, {40, 7, 7, 31, 31},
        {-4, 7, 7, 31, 27},  {-40, 7, 7, 31, 1},  {0, 7, 3, 31, 7},   {0, 40, 3, 31, 31},
        {0, 0, 3, 31, 3},    {0, 0, 0, 31, 1},    {999, 0, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlyToShow(c.selection, c.chosen, c.current, c.last), c.ply)
            << c.selection << " " << c.chosen << " " << c.current << " " << c.last;
}

TEST_F(SessionModesTest, ShowGameLoadsTheGameIntoTheStateOrLeavesItAsItWas) {
    ASSERT_TRUE(state.PlyStoreFile.Open(dir.FilePath("do-zeza.tmp"),
                                        static_cast<int>(position::kPositionRecordSize), true));
    const std::string path = dir.FilePath("two.pgn");
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so its
    // whole content is there when it is indexed.
    std::ofstream(path, std::ios::binary)
        << "[Event \"A\"]\n\n1. e4 e5 2. Nf3 *\n\n"
           "[Event \"B\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 b - - 0 9\"]\n\n9... Kd7 *\n";
    const pgn::IndexResult index =
        pgn::IndexPgnFile(path, state.PgnFile, dir.FilePath("ch-pgn.tmp"), state.GameIndexFile);
    ASSERT_TRUE(index.ok);
    ASSERT_EQ(index.gameCount, 2);
    // Indexing is done here without the session, so the line ending it found has to be put into
    // the state by hand.
    state.PgnLineEnding = index.lineEnding;

    pgn::LoadedGame game = session.ShowGame(1);
    ASSERT_TRUE(game.ok);
    EXPECT_EQ(game.header.Event, "A");
    // Three moves and the start position make four plies.
    EXPECT_EQ(state.LastPly, 4);
    EXPECT_EQ(state.CurrentPly, 4);  // 20 was held within the game
    EXPECT_FALSE(state.SetupGame);

    game = session.ShowGame(2);
    ASSERT_TRUE(game.ok);
    // The second game brings its own start through the FEN tag, which marks it as a setup game.
    // Its single move gives two plies.
    EXPECT_TRUE(state.SetupGame);
    EXPECT_EQ(state.StartFen, "4k3/8/8/8/8/8/8/4K3 b - - 0 9");
    EXPECT_EQ(state.LastPly, 2);

    const std::string before = pgn::PositionToFen(state.PositionBuffers[1], 1);
    // The file has two games, so asking for a third must fail. The ply count, the setup flag and
    // the board must still be those of game 2, which means that loading has to succeed before the
    // state is touched.
    game = session.ShowGame(3);
    EXPECT_FALSE(game.ok);
    EXPECT_FALSE(game.messages.empty());
    EXPECT_EQ(state.LastPly, 2);
    EXPECT_TRUE(state.SetupGame);
    EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[1], 1), before);
}

TEST_F(SessionModesTest, IndexingAFileWithGamesBrowsesItAndOneWithoutShowsAnEmptyBoard) {
    ASSERT_TRUE(state.PlyStoreFile.Open(dir.FilePath("do-zeza.tmp"),
                                        static_cast<int>(position::kPositionRecordSize), true));
    state.GameIndexPath = dir.FilePath("ch-pgn.tmp");
    state.PgnMode = false;
    // Setup is entered on purpose: indexing a file has to leave it before browsing can begin.
    session.EnterSetup();
    state.PgnSourceFile = dir.FilePath("two.pgn");
    std::ofstream(state.PgnSourceFile, std::ios::binary)
        << "[Event \"A\"]\r\n\r\n1. e4 *\r\n\r\n[Event \"B\"]\r\n\r\n1. d4 *\r\n";
    ASSERT_TRUE(Session::CheckReadable(state.PgnSourceFile).ok);

    FileIndexing indexing = session.IndexPgnFile({});
    EXPECT_TRUE(indexing.browsing);
    EXPECT_EQ(state.PgnGameCount, 2);
    EXPECT_TRUE(session.RevisionPossible());
    EXPECT_EQ(indexing.message, "");
    EXPECT_EQ(session.Mode(), SessionMode::Pgn);  // setup was left first
    EXPECT_TRUE(state.PgnFile.IsOpen());
    EXPECT_TRUE(state.GameIndexFile.IsOpen());
    // The line ending is learned from the file, here CR LF, and kept for writing to it later.
    EXPECT_EQ(state.PgnLineEnding, pgn::kLineEndingCrLf);

    state.PgnSourceFile = dir.FilePath("empty.pgn");
    // A file of blank lines can be read but holds no game. The session must then let go of the
    // file indexed before, so that nothing on screen or in the index still refers to two.pgn.
    std::ofstream(state.PgnSourceFile) << "\n\n";
    indexing = session.IndexPgnFile({});
    EXPECT_FALSE(indexing.browsing);
    EXPECT_EQ(indexing.message, "No games in " + state.PgnSourceFile);
    EXPECT_EQ(session.Mode(), SessionMode::Entry);
    EXPECT_FALSE(state.PgnFile.IsOpen());
    EXPECT_FALSE(state.GameIndexFile.IsOpen());
    EXPECT_EQ(state.PgnGameCount, 0);
    EXPECT_FALSE(session.RevisionPossible());
    EXPECT_EQ(state.LastPly, 1);
    EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[1], 1),
              pgn::PositionToFen(pgn::EmptyBoard(), 1));

    // The message must carry the file's name, so that the user can tell which file could not be
    // read.
    const platform::Status missing = Session::CheckReadable(dir.FilePath("none.pgn"));
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("none.pgn"), std::string::npos) << missing.message;
}

// Editing changes the held game; the file on disk changes at the revision. The edited mark goes up
// with the edits and comes down once the revision has succeeded.
TEST_F(SessionModesTest, ReviseReplacesTheShownGameOfTheIndexedFile) {
    state.GameIndexPath = dir.FilePath("ch-pgn.tmp");
    state.PgnSourceFile = dir.FilePath("two.pgn");
    std::ofstream(state.PgnSourceFile, std::ios::binary)
        << "[Event \"A\"]\n\n1. e4 *\n\n[Event \"B\"]\n\n1. d4 *\n";
    ASSERT_TRUE(session.IndexPgnFile({}).browsing);
    ASSERT_TRUE(session.ShowGame(2).ok);
    EXPECT_FALSE(session.ShownGameEdited());
    // The header is copied, changed in one field and handed back whole, so the other fields keep
    // their values.
    pgn::GameHeader header = session.Game().Header();
    header.Event = "B2";
    session.EditHeader(header);
    session.EditMovetext("1. c4 *");
    EXPECT_TRUE(session.ShownGameEdited());
    const pgn::RevisionResult revised = session.ReviseShownGame();
    ASSERT_TRUE(revised.ok) << revised.message;
    EXPECT_FALSE(session.ShownGameEdited());
    std::ifstream in(state.PgnSourceFile, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The game before the revised one must keep its bytes exactly, since the revision replaces
    // just the stretch belonging to game 2.
    EXPECT_EQ(bytes.rfind("[Event \"A\"]\n\n1. e4 *\n\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("[Event \"B2\"]"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("1. c4 *"), std::string::npos) << bytes;
    // The old move is looked for separately: finding c4 alone would not show that d4 was replaced
    // and not merely followed.
    EXPECT_EQ(bytes.find("d4"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << bytes;  // the file's own line ends

    // The file changed since it was indexed: a second revision is refused.
    EXPECT_FALSE(session.ReviseShownGame().ok);
}

// A game too long to hold is shown in part, says so first, and is never written back: the
// rest of it would be lost. The other games are shown whole.
TEST_F(SessionModesTest, AGameTooLongIsShownInPartAndNotRevised) {
    ASSERT_TRUE(state.PlyStoreFile.Open(dir.FilePath("do-zeza.tmp"),
                                        static_cast<int>(position::kPositionRecordSize), true));
    state.GameIndexPath = dir.FilePath("ch-pgn.tmp");
    state.PgnSourceFile = dir.FilePath("long.pgn");
    // The knights out and back, on lines of 16 moves, with a variation and a comment.
    std::string moves = "1. Nf3 (1. e4 {a long way} 1... e5) ";
    moves += "1... Nf6 2. Ng1 Ng8 ";
    // Each round adds two full moves that bring the knights home, so the moves stay legal for as
    // long as the game is to be. A line end follows moves 8, 16 and so on.
    for (int n = 3; n < 200; n += 2) {
        moves += std::to_string(n) + ". Nf3 Nf6 " + std::to_string(n + 1) + ". Ng1 Ng8 ";
        if (n % 8 == 7) moves += "\n";
    }
    const std::string text = "[Event \"Short\"]\n\n1. e4 e5 *\n\n[Event \"Long\"]\n\n" + moves +
                             "*\n";
    std::ofstream(state.PgnSourceFile, std::ios::binary) << text;
    ASSERT_TRUE(session.IndexPgnFile({}).browsing);

    struct Case {
        std::size_t bytes, moves;
        const char* movetext;  // the part shown
        // Eight moves of the main line and the start position give ply 9. The variation's two
        // moves count towards the limit of ten but add no ply.
        int lastPly;
    };
    const Case cases[] = {
        // Ten moves, the variation's two among them: the line ends before the eleventh.
        {pgn::kShownGameBytes, 10,
         "1. Nf3 (1. e4 {a long way} 1... e5) 1... Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. \r\n", 9},
        // A hundred bytes, the header's 16 among them: cut at a blank inside the line.
        {100, pgn::kShownGameMoves,
         "1. Nf3 (1. e4 {a long way} 1... e5) 1... Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5.\r\n", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movetext);
        // The limits are used while a game is read, so they are set before it is shown. Each row
        // tightens one and leaves the other at its usual value.
        session.SetShownGameLimits(c.bytes, c.moves);
        pgn::LoadedGame game = session.ShowGame(2);
        ASSERT_TRUE(game.ok);
        EXPECT_TRUE(game.cut);
        ASSERT_FALSE(game.messages.empty());
        EXPECT_EQ(game.messages.front(), pgn::CutGameMessage(2));
        EXPECT_EQ(session.Game().Movetext(), c.movetext);
        EXPECT_EQ(state.LastPly, c.lastPly);
        // The game is edited first, so that the refusal comes from its being cut and not from
        // there being nothing to write.
        session.EditMovetext("1. d4 *");
        const pgn::RevisionResult refused = session.ReviseShownGame();
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.message.find("shown only in part"), std::string::npos) << refused.message;
        std::ifstream in(state.PgnSourceFile, std::ios::binary);
        // The whole file is compared with what was written at the start, to show that the refused
        // revision left every byte alone.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  text);

        // The tight limits still apply, but this game fits within them. Showing it must also clear
        // the cut mark of the game before.
        pgn::LoadedGame whole = session.ShowGame(1);
        EXPECT_FALSE(whole.cut);
        EXPECT_TRUE(whole.messages.empty());
        EXPECT_EQ(state.LastPly, 3);
    }
    // The loop ended with game 1 on show, which was loaded whole, so an edit to it can be written
    // to the same file.
    session.EditMovetext("1. d4 *");
    EXPECT_TRUE(session.ReviseShownGame().ok);
}

TEST_F(SessionModesTest, ResumeEndsTheAnalysisAtThePlyWhereItBegan) {
    ASSERT_TRUE(session.BeginAnalysis().ok);
    state.CurrentPly = state.LastPly = 24;  // moves played on in the analysis
    // The return ply was noted when the analysis began. The four plies added since are dropped,
    // and the same number is both returned and made current.
    EXPECT_EQ(session.ResumeGame(), 20);
    EXPECT_EQ(state.CurrentPly, 20);
    EXPECT_EQ(session.Mode(), SessionMode::Pgn);
    EXPECT_EQ(state.LastPly, 33);
    EXPECT_EQ(state.StartFen, "game fen");
    EXPECT_TRUE(platform::PathMissing(state.AnalysisStorePath));
}

TEST_F(SessionModesTest, PliesComeFromTheActiveStoreAndNotFromBeforeTheAnalysis) {
    // FromName gives an optional that is dereferenced without a check, so the names used here must
    // be real squares.
    const auto square = [](const char* name) { return *position::Square::FromName(name); };
    // The path is kept in the state as well as used for opening, because closing the run files at
    // the end has to delete the store by it.
    state.PlyStorePath = dir.FilePath("do-zeza.tmp");
    ASSERT_TRUE(state.PlyStoreFile.Open(state.PlyStorePath,
                                        static_cast<int>(position::kPositionRecordSize), true));
    ASSERT_TRUE(session.NewGame().ok);
    ASSERT_EQ(session.PlayMove(square("e2"), square("e4"), nullptr).status, MoveStatus::Played);
    EXPECT_TRUE(session.LoadPly(1).ok);
    // After e4 Black is to move; White to move shows that the start position really came back from
    // the store.
    EXPECT_EQ(state.PositionBuffers[1].SideToMove, position::Side::White);
    const platform::Status beyond = session.LoadPly(5);  // never stored
    EXPECT_FALSE(beyond.ok);
    EXPECT_NE(beyond.message, "");
    EXPECT_EQ(state.PositionBuffers[1].SideToMove, position::Side::White);  // as it was

    // An analysis from ply 2 plays into its own store and cannot go back before ply 2.
    ASSERT_TRUE(session.LoadPly(2).ok);
    // The board and the ply number are set together: the analysis starts from the loaded position
    // but takes its return ply from CurrentPly.
    state.CurrentPly = 2;
    state.PgnMode = true;
    ASSERT_TRUE(session.BeginAnalysis().ok);
    ASSERT_EQ(session.PlayMove(square("e7"), square("e5"), nullptr).status, MoveStatus::Played);
    // The analysis store begins at ply 2, so ply 1 has no record there and must not be offered.
    EXPECT_FALSE(session.PlyReachable(1));
    EXPECT_TRUE(session.PlyReachable(2));
    ASSERT_TRUE(session.LoadPly(3).ok);  // only the analysis store holds ply 3
    EXPECT_EQ(state.PositionBuffers[1].SideToMove, position::Side::White);

    // The analysis is still running at this point, so closing has to deal with both stores: close
    // them and delete their files.
    session.CloseRunFiles();
    EXPECT_FALSE(state.PlyStoreFile.IsOpen());
    EXPECT_FALSE(state.AnalysisStoreFile.IsOpen());
    EXPECT_TRUE(platform::PathMissing(state.PlyStorePath));
    EXPECT_TRUE(platform::PathMissing(state.AnalysisStorePath));
}

TEST_F(SessionModesTest, AnotherGameIsShownAtThePlyTheSelectionChooses) {
    state.PlySelection = -3;
    session.ChoosePlyOfNewGame();
    // The rule for the selection is applied to the shown game: -3 counts back from the last ply,
    // 33 - 3 = 30.
    EXPECT_EQ(state.CurrentPly, 30);
    state.PlySelection = 0;
    state.ChosenPly = 12;
    session.ChoosePlyOfNewGame();
    // Zero means no fixed selection, so the ply chosen earlier is used, as it lies within the 33
    // plies.
    EXPECT_EQ(state.CurrentPly, 12);
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// The session holds the entered line: a move played at an earlier position replaces the rest,
// and New Game starts an empty one.
TEST_F(SessionModesTest, TheEnteredMovesAreTheLineOnTheBoard) {
    const auto square = [](const char* name) { return *position::Square::FromName(name); };
    state.PlyStorePath = dir.FilePath("do-zeza.tmp");
    ASSERT_TRUE(state.PlyStoreFile.Open(state.PlyStorePath,
                                        static_cast<int>(position::kPositionRecordSize), true));
    ASSERT_TRUE(session.NewGame().ok);
    // The first pair fixes the element type of the list; the bare braces after it are converted to
    // that type.
    for (const auto& [from, to] : {std::pair{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}}) {
        ASSERT_EQ(session.PlayMove(square(from), square(to), nullptr).status, MoveStatus::Played);
    }
    EXPECT_EQ(session.EnteredMoves(), "1. e4 e5 2. Nf3 ");
    // Both calls are needed to step back: the ply number decides how much of the text is kept, and
    // the loaded position is the one the move is played on.
    session.SetCurrentPly(2);
    ASSERT_TRUE(session.LoadPly(2).ok);
    ASSERT_EQ(session.PlayMove(square("c7"), square("c5"), nullptr).status, MoveStatus::Played);
    // At ply 2 one move has been played, so "1. e4 " stays and c5 replaces both e5 and Nf3.
    EXPECT_EQ(session.EnteredMoves(), "1. e4 c5 ");
    EXPECT_EQ(state.LastPly, 3);
    session.EditEnteredMoves("1. e4 c5 {Sicilian}");
    // Text typed by hand is kept as given, with its comment and without the blank that a played
    // move leaves at the end.
    EXPECT_EQ(session.EnteredMoves(), "1. e4 c5 {Sicilian}");
    ASSERT_TRUE(session.NewGame().ok);
    EXPECT_EQ(session.EnteredMoves(), "");
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// A comment is edited where the comment index says it stands, and not once the moves box was
// edited by hand (the index then no longer says where the comments are).
TEST_F(SessionModesTest, CommentsAreEditedWhereTheIndexSaysUntilTheMovesAreEdited) {
    ASSERT_TRUE(state.PlyStoreFile.Open(dir.FilePath("do-zeza.tmp"),
                                        static_cast<int>(position::kPositionRecordSize), true));
    state.GameIndexPath = dir.FilePath("ch-pgn.tmp");
    state.PgnSourceFile = dir.FilePath("notes.pgn");
    std::ofstream(state.PgnSourceFile, std::ios::binary) << "[Event \"E\"]\n\n1. e4 {a} e5 {b} *\n";
    ASSERT_TRUE(session.IndexPgnFile({}).browsing);
    ASSERT_TRUE(session.ShowGame(1).ok);
    ASSERT_EQ(session.Comments().size(), 2u);
    // Brace positions count from 1: the first comment stands at 7, the second at 14. That is why 1
    // is taken off below to index the string.
    const std::size_t first = session.Comments()[0].BracePos;
    const std::optional<std::string> edited = session.EditComment(first, "longer");
    ASSERT_TRUE(edited.has_value());
    // The whole text comes back, not just the comment, and with CR LF at its end although the file
    // has a bare LF.
    EXPECT_EQ(*edited, "1. e4 {longer} e5 {b} *\r\n");
    // The second comment moved with the first one's growth.
    EXPECT_EQ((*edited)[session.Comments()[1].BracePos - 1], '{');
    EXPECT_TRUE(session.ShownGameEdited());

    // Other moves typed over the old ones: a "{" still stands where the index says, but the
    // replay and the index no longer describe this text.
    session.EditMovetext("1. d4 {longer} d5 {b} *\r\n");
    EXPECT_FALSE(session.EditComment(session.Comments()[1].BracePos, "c").has_value());
    // A refused edit returns nothing and leaves the typed text as it was.
    EXPECT_EQ(session.Game().Movetext(), "1. d4 {longer} d5 {b} *\r\n");
}

}  // namespace
}  // namespace core
