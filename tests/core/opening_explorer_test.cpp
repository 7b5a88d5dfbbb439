// The explorer as the window uses it: the move a table row names, and a row's text.
#include "core/opening_explorer.h"

#include <gtest/gtest.h>

#include "pgn/fen.h"

namespace {

// Checks two helpers of the opening explorer that need no window. One finds the start and end
// squares of a move named in a table row, given the position; the other formats a row from its
// counters.
TEST(OpeningExplorerTest, TheSquaresOfTheMoveARowNames) {
    struct Case {
        const char* fen;
        const char* san;
        // Squares are numbered from a8 = 0 along each rank, then down: e4 is 4 * 8 + 4 = 36.
        // Castling is given by the king's squares, so O-O-O for Black is 4 to 2.
        int from, to;  // -1: no such move
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e4", 52, 36},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3", 62, 45},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e5", -1, -1},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", 4, 2},
        // The program qualifies a knight whose twin is pinned: the row says Nge2.
        {"rnbq1rk1/pppp1ppp/4pn2/8/1bPP4/2N1P3/PP3PPP/R1BQKBNR w KQ - 1 5", "Nge2", 62, 52},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8=N", 9, 1},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8=Q", 9, 1},
    };
    for (const Case& c : cases) {
        pgn::FenReadResult fen = pgn::ReadStartFen(c.fen);
        ASSERT_TRUE(fen.ok) << c.fen;
        const auto squares = core::OpeningExplorer::MoveSquares(fen.position, c.san);
        if (c.from < 0) {
            EXPECT_FALSE(squares) << c.san;
        } else {
            ASSERT_TRUE(squares) << c.san;
            EXPECT_EQ(std::make_pair(squares->first.Index(), squares->second.Index()),
                      std::make_pair(c.from, c.to))
                << c.san;
        }
    }
}

TEST(OpeningExplorerTest, ARowShowsPercentsTheAverageRatingAndTheYear) {
    exporting::ExplorerMove m;
    m.san = "e4";
    m.games = 3;
    m.whiteWins = 2;
    m.draws = 1;
    // The average 5001 / 2 = 2500.5 is shown rounded up as 2501. Two wins in three games likewise
    // show as 67%.
    m.ratingSum = 5001;
    m.ratingCount = 2;
    m.latestYear = 1999;
    EXPECT_EQ(core::OpeningExplorer::MoveRow(m), "e4             3  67%  33%   0%  2501  1999");
    // Without ratings or a year the columns show a dash instead of a zero.
    exporting::ExplorerMove ended;
    ended.endedHere = true;
    ended.games = 1;
    EXPECT_EQ(core::OpeningExplorer::MoveRow(ended), "(ended)        1   0%   0%   0%     -     -");
}

}  // namespace
