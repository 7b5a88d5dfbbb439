#include "export/find_game.h"

#include <gtest/gtest.h>

#include "pgn/game_loader.h"
#include "pgn/position_store.h"
#include "tests/corpus_support.h"
#include "tests/export/export_test_files.h"

namespace exporting {
namespace {

using export_test::IndexedFile;

// Games 2 and 4 are won by Black; game 3 has a broken score.
constexpr std::string_view kFourGames =
    "[White \"A\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n"
    "[White \"B\"]\n[Result \"0-1\"]\n\n1. d4 d5 0-1\n\n"
    "[White \"C\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Ke3 1-0\n\n"
    "[White \"D\"]\n[Result \"0-1\"]\n\n1. c4 c5 0-1\n";

FindOptions EveryGame() {
    FindOptions o;
    o.progressInterval = std::chrono::milliseconds(0);
    return o;
}

TEST(FindNextGame, StepsThroughTheMatchingGamesToNoMoreGames) {
    IndexedFile f(kFourGames);
    SelectionCriteria c;
    c.ResultOn = true;
    c.Result = ResultChoice::BlackWins;
    struct Case {
        std::int64_t shown;
        std::int64_t found;
        std::int64_t lastGame;
        const char* message;
    } cases[] = {
        {0, 2, 2, ""},                  // from before the first game
        {1, 2, 2, ""},
        {2, 4, 4, ""},                  // the game shown is never tested
        {4, 0, 0, "No more games."},    // on the last game: nothing is loaded
        {9, 0, 0, "No more games."},
    };
    for (const Case& k : cases) {
        FindResult r = FindNextGame(c, f.pgnFile, f.index, k.shown, EveryGame());
        EXPECT_EQ(r.found, k.found) << k.shown;
        EXPECT_EQ(r.lastGame, k.lastGame) << k.shown;
        EXPECT_EQ(r.message, k.message) << k.shown;
    }
    // No White win after game 3: the search runs to the end and leaves the last game loaded.
    c.Result = ResultChoice::WhiteWins;
    FindResult r = FindNextGame(c, f.pgnFile, f.index, 3, EveryGame());
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.lastGame, 4);
    EXPECT_EQ(r.message, "No more games.");
}

TEST(FindNextGame, WithNoCriterionTheNextGameIsFound) {
    IndexedFile f(kFourGames);
    FindResult r = FindNextGame(SelectionCriteria{}, f.pgnFile, f.index, 2);
    EXPECT_EQ(r.found, 3);
    EXPECT_TRUE(r.message.empty());
}

TEST(FindNextGame, ScoreErrorsAreTestedOnTheReplayedPositionsAndReported) {
    IndexedFile f(kFourGames);
    SelectionCriteria c;
    c.PlyOn = true;
    c.PlyLow = 4;  // game 3's text has three half-moves, but its replay stops after two
    FindResult r = FindNextGame(c, f.pgnFile, f.index, 0, EveryGame());
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.scoreErrors, 1);
    EXPECT_EQ(r.scoreErrorSummary, "1 game had an error in its game score: game 3.");
}

TEST(FindNextGame, CancelStopsTheSearch) {
    IndexedFile f(kFourGames);
    SelectionCriteria c;
    c.MovesOn = true;
    c.MovesText = "not in any game";
    FindOptions o = EveryGame();
    int calls = 0;
    o.progress = [&](const BatchProgress& p) { ++calls; return p.gameNumber < 2; };
    FindResult r = FindNextGame(c, f.pgnFile, f.index, 0, o);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.lastGame, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(r.message.empty());
}

TEST(FindNextGame, ByTheCurrentPositionInACorpusFile) {
    ANNOTRIX_REQUIRE_CORPUS();
    IndexedFile f(export_test::CorpusFile("Carlsen.pgn"), true);
    ASSERT_GT(f.indexed.gameCount, 500);
    // The position after 20 moves of a game deep in the file is the reference.
    const std::int64_t target = f.indexed.gameCount - 10;
    position::PositionBuffers buffers;
    pgn::MemoryPositionStore store;
    pgn::LoadedGame game = pgn::LoadGame(f.pgnFile, f.index, target, buffers, store);
    ASSERT_TRUE(game.ok);
    ASSERT_GT(game.replay.LastPly, 41);
    position::PositionRecord reference;
    ASSERT_TRUE(store.ReadPly(41, reference));

    SelectionCriteria c;
    c.PositionOn = true;
    c.SearchPosition = reference;
    FindResult r = FindNextGame(c, f.pgnFile, f.index, 0, EveryGame());
    ASSERT_NE(r.found, 0) << r.message;
    // The first game that reaches it, found by stepping through every stored position.
    std::int64_t first = 0;
    for (std::int64_t g = 1; g <= target && first == 0; ++g) {
        pgn::LoadedGame each = pgn::LoadGame(f.pgnFile, f.index, g, buffers, store);
        for (int ply = 2; ply <= each.replay.LastPly && first == 0; ++ply) {
            position::PositionRecord p;
            ASSERT_TRUE(store.ReadPly(ply, p));
            bool same = true;
            for (int k = 0; k < 64; ++k) {
                const position::SquareEntry& a = p.Squares[k];
                const position::SquareEntry& b = reference.Squares[k];
                if (a.Piece != b.Piece || (b.Piece != ' ' && a.Colour != b.Colour)) same = false;
            }
            if (same) first = g;
        }
    }
    EXPECT_EQ(r.found, first);
    // Searching on from the target finds no earlier game again.
    FindResult after = FindNextGame(c, f.pgnFile, f.index, target, EveryGame());
    EXPECT_TRUE(after.found == 0 || after.found > target);
}

}  // namespace
}  // namespace exporting
