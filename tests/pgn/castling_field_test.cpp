// The castling field read as standard, X-FEN and Shredder-FEN, and written back in the kind
// it was read in.
#include "pgn/castling_field.h"

#include <gtest/gtest.h>

#include "pgn/fen.h"

namespace pgn {
namespace {

// Each row goes through ReadStartFen and then straight back through PositionToFen, so the last
// check also covers what the record remembers about the kind of field: HAha on the standard board
// must not come back as KQkq.
TEST(CastlingFieldTest, ReadsTheRookFilesAndWritesBackTheSameKind) {
    struct Case {
        const char* what;
        const char* fen;
        // Shredder letters set this even on the standard board, and it stays set when the only
        // letter, A with no rook to name, is dropped.
        bool chess960;
        // In the order White king side, White queen side, Black king side, Black queen side; -1 is
        // a right held, 0 none. Reading KQkq without a rook on h1 gives {0, -1, -1, -1}.
        std::array<std::int16_t, 4> rights;
        // Same order as the rights, files counted from a = 0 to h = 7, so HFhf reads as {7, 5, 7,
        // 5}.
        std::array<std::int8_t, 4> rookFiles;
        const char* written;  // nullptr: the FEN itself
    };
    const Case cases[] = {
        {"standard",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         false,
         {-1, -1, -1, -1},
         {7, 0, 7, 0},
         nullptr},
        {"standard, a right without its rook is dropped",
         "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1",
         false,
         {0, -1, -1, -1},
         {7, 0, 7, 0},
         "r3k2r/8/8/8/8/8/8/R3K3 w Qkq - 0 1"},
        {"Shredder letters on the standard board",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1",
         true,
         {-1, -1, -1, -1},
         {7, 0, 7, 0},
         nullptr},
        {"Shredder, king on g",
         "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9",
         true,
         {-1, -1, -1, -1},
         {7, 5, 7, 5},
         nullptr},
        {"X-FEN KQkq, rooks on b and f",
         "1r2kr2/8/8/8/8/8/8/1R2KR2 w KQkq - 0 1",
         true,
         {-1, -1, -1, -1},
         {5, 1, 5, 1},
         nullptr},
        {"X-FEN file letter for the inner of two rooks",
         "rn2k1r1/ppp1pp1p/3p2p1/5bn1/P7/2N2B2/1PPPPP2/2BNK1RR w Gkq - 4 11",
         true,
         {-1, 0, -1, -1},
         {6, 0, 6, 0},
         nullptr},
        {"X-FEN K where the outermost rook is on g",
         "4k3/8/8/8/8/8/8/4K1R1 w K - 0 1",
         true,
         {-1, 0, 0, 0},
         {6, 0, 7, 0},
         nullptr},
        {"a file letter naming no rook is dropped",
         "4k3/8/8/8/8/8/8/4K3 w A - 0 1",
         true,
         {0, 0, 0, 0},
         {7, 0, 7, 0},
         "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"a lower-case letter is Black's",
         "1r2k3/8/8/8/8/8/8/4K3 b b - 0 1",
         true,
         {0, 0, 0, -1},
         {7, 0, 7, 1},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FenReadResult read = ReadStartFen(c.fen);
        ASSERT_TRUE(read.ok) << read.reason;
        EXPECT_EQ(read.position.Chess960, c.chess960);
        EXPECT_EQ(read.position.CastlingRights, c.rights);
        // A rook file is compared only where its right is held. For the lone K with its rook on g,
        // only the 6 counts; the other three entries of that row are never looked at.
        for (int i = 0; i < 4; ++i)
            if (c.rights[i] == -1) {
                EXPECT_EQ(read.position.CastlingRookFiles[i], c.rookFiles[i]) << i;
            }
        EXPECT_EQ(PositionToFen(read.position, 1), c.written ? c.written : c.fen);
    }
}

TEST(CastlingFieldTest, XFenWritesAFileLetterOnceAnOuterRookStandsBeyondTheCastlingOne) {
    // The castling rook on g, a rook without a right on h: K would name the one on h.
    position::PositionRecord p = ReadStartFen("4k3/8/8/8/8/8/8/4K1R1 w K - 0 1").position;
    // Only the board changes here: the right and its rook file stay as read, so the writer has to
    // find the outer rook by looking at the squares.
    p.Squares[position::kH1.Index()] = {'R', position::Side::White};
    EXPECT_EQ(PositionToFen(p, 1), "4k3/8/8/8/8/8/8/4K1RR w G - 0 1");
    p.ShredderFen = true;
    EXPECT_EQ(PositionToFen(p, 1), "4k3/8/8/8/8/8/8/4K1RR w G - 0 1");
    // With h1 empty again K would be unambiguous, so the G now comes from ShredderFen alone;
    // clearing the flag below brings K back.
    p.Squares[position::kH1.Index()] = {' ', position::Side::White};
    EXPECT_EQ(PositionToFen(p, 1), "4k3/8/8/8/8/8/8/4K1R1 w G - 0 1");
    p.ShredderFen = false;
    EXPECT_EQ(PositionToFen(p, 1), "4k3/8/8/8/8/8/8/4K1R1 w K - 0 1");
}

}  // namespace
}  // namespace pgn
