#include "position/san.h"

#include <gtest/gtest.h>

#include "position/move_execution.h"
#include "tests/position/test_board.h"

namespace position {
namespace {

using testing::BuffersFromFen;
using testing::Sq;

struct SanCase {
    const char* fen;
    const char* from;
    const char* to;
    char promotion;  // piece written into buffer 2 for a promotion, else 0
    const char* san;
};

TEST(MoveToSanTest, Table) {
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    const SanCase cases[] = {
        {start, "e2", "e4", 0, "e4"},
        {start, "g1", "f3", 0, "Nf3"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4", "d5", 0, "exd5"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5", "d6", 0, "exd6"},       // en passant
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "b1", "d2", 0, "Nbd2"},       // twin on another file
        {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a1", "a3", 0, "R1a3"},         // twin on the same file
        {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a5", "a3", 0, "R5a3"},
        // Three queens reaching c3: one shares the mover's file, one does not.
        {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - -", "a1", "c3", 0, "Qa1c3"},
        // Neither twin shares the mover's file: the file letter stands alone, once.
        {"4k3/8/8/8/8/8/8/Q1Q1K2Q w - -", "a1", "c3", 0, "Qac3"},
        // The twin is pinned against its king but still passes the movement test.
        {"4k3/8/8/8/7b/2N3N1/8/4K3 w - -", "c3", "e4", 0, "Nce4"},
        // A twin of the other colour, or one that cannot reach the square, gives no qualifier.
        {"4k3/8/8/8/8/5n2/8/1N2K3 w - -", "b1", "d2", 0, "Nd2"},
        {"4k3/8/8/8/8/8/3P4/1N2KN2 w - -", "b1", "c3", 0, "Nc3"},
        {"4k3/8/8/8/8/1B6/8/3BK3 w - -", "d1", "c2", 0, "Bdc2"},
        {"3q3k/4P3/8/8/8/8/8/4K3 w - -", "e7", "e8", 'N', "e8=N"},
        {"2r1k3/3P4/8/8/8/8/8/4K3 w - -", "d7", "c8", 'Q', "dxc8=Q"},
        {"4k3/8/8/8/8/8/1p6/2R1K3 b - -", "b2", "c1", 'R', "bxc1=R"},
        // Promotions on the corner squares a8, h8, a1 and h1, and captures onto the last ranks.
        {"4k3/7P/8/8/8/8/8/4K3 w - -", "h7", "h8", 'Q', "h8=Q"},
        {"4k3/P7/8/8/8/8/8/4K3 w - -", "a7", "a8", 'Q', "a8=Q"},
        {"4k3/8/8/8/8/8/p7/4K3 b - -", "a2", "a1", 'Q', "a1=Q"},
        {"4k3/8/8/8/8/8/7p/4K3 b - -", "h2", "h1", 'N', "h1=N"},
        {"4k1n1/7P/8/8/8/8/8/4K3 w - -", "h7", "g8", 'R', "hxg8=R"},
        {"4k3/8/8/8/8/8/p7/1N2K3 b - -", "a2", "b1", 'B', "axb1=B"},
        // One short of the last rank: no promotion written.
        {"4k3/8/7P/8/8/8/8/4K3 w - -", "h6", "h7", 0, "h7"},
        {"4k3/8/8/8/8/p7/8/4K3 b - -", "a3", "a2", 0, "a2"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1", "g1", 0, "O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8", "c8", 0, "O-O-O"},
        {"4k3/8/8/8/8/8/8/4K2r w - -", "e1", "f2", 0, "Kf2"},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", "a1", "a8", 0, "Ra8"},          // gives check: no sign
    };
    for (const SanCase& c : cases) {
        PositionBuffers b = BuffersFromFen(c.fen);
        const MoveCode code = TestMove(b, Sq(c.from), Sq(c.to));
        ASSERT_TRUE(code.IsLegal()) << c.fen << " " << c.from << c.to;
        ApplyMove(b, Sq(c.from), Sq(c.to), code);
        if (c.promotion) b[2].Squares[Sq(c.to).Index()].Piece = c.promotion;
        std::string san = MoveToSan(b, Sq(c.from), Sq(c.to));
        EXPECT_EQ(san, c.san) << c.fen << " " << c.from << c.to;
        EXPECT_LE(san.size(), 7u);
    }
}

TEST(MoveToSanTest, ChangesNeitherBuffer) {
    PositionBuffers b = BuffersFromFen("4k3/8/8/8/8/8/8/Q1Q1K2Q w - -");
    ApplyMove(b, Sq("a1"), Sq("c3"), TestMove(b, Sq("a1"), Sq("c3")));
    PositionBuffers before = b;
    MoveToSan(b, Sq("a1"), Sq("c3"));
    EXPECT_EQ(b[1], before[1]);
    EXPECT_EQ(b[2], before[2]);
}

}  // namespace
}  // namespace position
