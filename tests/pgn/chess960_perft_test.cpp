// Perft of Chess960 positions read from X-FEN and Shredder-FEN. The counts agree with
// stockfish in Chess960 mode (setoption name UCI_Chess960 value true, go perft N); the script
// tests/tool/chess960_perft_stockfish.sh compares them with it live.
#include <gtest/gtest.h>

#include "pgn/fen.h"
#include "position/chess960_start.h"
#include "position/perft.h"

namespace pgn {
namespace {

struct PerftCase {
    const char* what;
    const char* fen;
    // The count for depth d stands at index d - 1.
    std::uint64_t counts[4];  // depths 1..4
};

// Several rows are small boards where one castling rule decides the count. With rRK5 White has 5
// moves: the king to b2, c2, d2 or d1, and the b1 rook taking on a1. Castling would leave the king
// on c1 and put the rook on d1, opening the a1 rook's line to the king, so counting it would give
// 6. With 4KRr1 the enemy rook stands on g1, where the king would land, and the count is again 5.
const PerftCase kChess960Cases[] = {
    {"middle game, Shredder field",
     "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9",
     {21, 528, 12189, 326672}},
    {"middle game, rooks on e and h",
     "2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9",
     {21, 807, 18002, 667366}},
    {"X-FEN KQkq for rooks on b and f",
     "1r2kr2/8/8/8/8/8/8/1R2KR2 w KQkq - 0 1",
     {23, 439, 9747, 206869}},
    {"start position with the king on d",
     "qr1kbbnr/pppppppp/8/8/8/8/PPPPPPPP/QRNKBBNR w KQkq - 0 1",
     {20, 420, 9450, 214129}},
    {"X-FEN file letter for an inner rook",
     "rn2k1r1/ppp1pp1p/3p2p1/5bn1/P7/2N2B2/1PPPPP2/2BNK1RR w Gkq - 4 11",
     {33, 1072, 35141, 1111449}},
    {"queen-side rook moving away uncovers the king",
     "4k3/8/8/8/8/8/8/rRK5 w B - 0 1",
     {5, 57, 821, 12489}},
    {"king on g castles without moving",
     "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1",
     {24, 479, 10954, 237166}},
    {"king and rook swap over f and g",
     "r5kr/8/8/8/8/8/8/R4K1R w KQkq - 0 1",
     {26, 509, 11534, 254617}},
    {"king on b, rook beside it on a",
     "rk5r/8/8/8/8/8/8/RK3R2 w KQkq - 0 1",
     {24, 487, 11439, 250896}},
    {"castling rook on f with an enemy rook on g",
     "4k3/8/8/8/8/8/8/4KRr1 w F - 0 1",
     {5, 55, 786, 11222}},
    {"start position NRKBQRBN",
     "nrkbqrbn/pppppppp/8/8/8/8/PPPPPPPP/NRKBQRBN w KQkq - 0 1",
     {18, 324, 6658, 136313}},
    {"start position RKRNNQBB",
     "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w KQkq - 0 1",
     {20, 400, 9006, 201143}},
    {"middle game, rooks on b and f",
     "1rqbkrbn/1ppppp1p/1n6/p1N3p1/8/2P4P/PP1PPPP1/1RQBKRBN w FBfb - 0 9",
     {29, 502, 14569, 287739}},
    {"middle game, rooks on a and h",
     "rbbqn1kr/pp2p1pp/6n1/2pp1p2/2P4P/P7/BP1PPPP1/R1BQNNKR w HAha - 0 9",
     {27, 916, 25798, 890435}},
};

TEST(Chess960PerftTest, CountsAgreeWithStockfishInChess960Mode) {
    for (const PerftCase& c : kChess960Cases) {
        FenReadResult fen = ReadStartFen(c.fen);
        ASSERT_TRUE(fen.ok) << c.fen << ": " << fen.reason;
        // The field alone cannot tell: R4K1R with KQkq has its rooks on a and h, and only the
        // kings off the e-file make it Chess960. A miss here does not stop the row, so the counts
        // below still show what it did to the moves.
        EXPECT_TRUE(fen.position.Chess960) << c.what;
        for (int depth = 1; depth <= 4; ++depth)
            EXPECT_EQ(position::Perft(fen.position, depth), c.counts[depth - 1])
                << c.what << ": " << c.fen << " depth " << depth;
    }
}

// Start positions by number: 518 is the standard one and counts as standard chess does, the
// others as stockfish counts the FEN of their arrangement.
TEST(Chess960PerftTest, StartPositionsByNumber) {
    struct Case {
        int number;
        const char* backRank;
        std::uint64_t counts[4];
    };
    // 0 and 959 are the two ends of the number range. Their back ranks are mirror images with
    // equal counts down to depth 4, so only the back rank check tells them apart. The counts of
    // 959 are also those of the RKRNNQBB row above, which reaches the same arrangement through a
    // FEN.
    const Case cases[] = {
        {518, "RNBQKBNR", {20, 400, 8902, 197281}},
        {0, "BBQNNRKR", {20, 400, 9006, 201143}},
        {959, "RKRNNQBB", {20, 400, 9006, 201143}},
        {297, "QNRBBKRN", {20, 400, 8900, 196549}},
    };
    for (const Case& c : cases) {
        // Checks the number-to-arrangement mapping by itself, so a wrong mapping is told apart
        // from a wrongly built position, which shows in the counts below.
        EXPECT_EQ(position::Chess960BackRank(c.number), c.backRank);
        position::PositionRecord p;
        ASSERT_TRUE(position::WriteChess960StartPosition(p, c.number));
        for (int depth = 1; depth <= 4; ++depth)
            EXPECT_EQ(position::Perft(p, depth), c.counts[depth - 1])
                << c.number << " depth " << depth;
    }
    // The numbers just outside 0 to 959 must be refused before anything is written: the same
    // record goes through both calls and must still equal a default one.
    position::PositionRecord untouched;
    EXPECT_FALSE(position::WriteChess960StartPosition(untouched, 960));
    EXPECT_FALSE(position::WriteChess960StartPosition(untouched, -1));
    EXPECT_EQ(untouched, position::PositionRecord{});
}

}  // namespace
}  // namespace pgn
