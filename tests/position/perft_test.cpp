/*
 * Counts the leaf positions of the legal move tree to a fixed depth and compares them with known
 * totals, so a wrong castling, en passant, promotion or pin rule shows up as a wrong number.
 * BoardFromFen builds the record and Perft walks the tree from it; PerftDivide splits the same
 * total by first move. RunSuite reads positions and counts from a corpus file, with a node budget
 * that limits how deep each one goes.
 */
#include "position/perft.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/corpus_support.h"
#include "tests/position/test_board.h"

namespace position {
namespace {

using testing::BoardFromFen;

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Depth 0 counts the position itself as one leaf. Each side has 20 first moves, hence 20 and 20 x
// 20 = 400; from depth 3 on the number of moves depends on what was played.
TEST(PerftTest, StartPositionToDepthFour) {
    PositionRecord p = BoardFromFen(kStart);
    EXPECT_EQ(Perft(p, 0), 1u);
    EXPECT_EQ(Perft(p, 1), 20u);
    EXPECT_EQ(Perft(p, 2), 400u);
    EXPECT_EQ(Perft(p, 3), 8902u);
    EXPECT_EQ(Perft(p, 4), 197281u);
}

TEST(PerftTest, KiwipeteToDepthThree) {
    PositionRecord p = BoardFromFen(kKiwipete);
    EXPECT_EQ(Perft(p, 1), 48u);
    EXPECT_EQ(Perft(p, 2), 2039u);
    EXPECT_EQ(Perft(p, 3), 97862u);
}

TEST(PerftTest, SlowStartPositionDepthFiveAndKiwipeteDepthFour) {
    EXPECT_EQ(Perft(BoardFromFen(kStart), 5), 4865609u);
    EXPECT_EQ(Perft(BoardFromFen(kKiwipete), 4), 4085603u);
}

// Positions built around one rule each; depth-1 counts checked by hand, deeper counts
// agree with an independent engine.
TEST(PerftTest, TrickyPositions) {
    // counts[0] is depth 1. In the first case White has b6 and three king moves, 4 in all; bxc6
    // would take both b5 and c5 off the fifth rank and open it to the h5 rook, so a count of 5
    // means the king test missed it. The White promotion case has 5 pawn moves times 4 pieces plus
    // 5 king moves, 25.
    struct Case { const char* what; const char* fen; std::uint64_t counts[4]; };
    const Case cases[] = {
        {"en passant would open the rank to the king",
         "8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1", {4, 68, 317, 5850}},
        {"Black en passant exposing the king to a queen",
         "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", {6, 136, 863, 20471}},
        {"castling out of check", "4k3/8/8/8/8/8/8/r3K2R w K - 0 1", {3, 57, 951, 15899}},
        {"castling through check (f1 attacked)",
         "4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", {22, 363, 7899, 122635}},
        {"castling through check (d1 attacked)",
         "4k3/8/8/8/8/8/3r4/R3K2R w KQ - 0 1", {22, 363, 7940, 123844}},
        {"castling with b1 attacked but occupied",
         "4k3/8/8/8/8/8/8/Rr2K2R w KQ - 0 1", {4, 62, 1577, 24502}},
        {"castling in check on the file", "4k3/8/8/8/4r3/8/8/R3K2R w KQ - 0 1", {4, 72, 1736, 29376}},
        {"both sides castle both ways", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {26, 568, 13744, 314346}},
        {"White promotions with and without capture",
         "1n1nk3/P1P5/8/8/8/8/8/4K3 w - - 0 1", {25, 197, 3940, 38214}},
        {"Black promotions with and without capture",
         "4k3/8/8/8/8/8/p1p5/1N1NK3 b - - 0 1", {25, 197, 3940, 38214}},
        {"pinned bishop and pinned knight", "4k3/4r3/8/1b6/8/3N4/4B3/4K3 w - - 0 1", {11, 243, 3260, 71543}},
        {"pinned rook may only take or block", "4k3/8/8/8/1q6/8/3R4/4K3 w - - 0 1", {4, 100, 1324, 30962}},
        {"double check: only the king moves", "4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1", {2, 54, 239, 5873}},
        {"check by a bishop", "4k3/8/8/8/b7/8/8/4K3 w - - 0 1", {4, 44, 280, 3718}},
    };
    for (const Case& c : cases) {
        PositionRecord p = BoardFromFen(c.fen);
        for (int depth = 1; depth <= 4; ++depth)
            EXPECT_EQ(Perft(p, depth), c.counts[depth - 1]) << c.what << ": " << c.fen << " depth " << depth;
    }
}

TEST(PerftTest, DivideListsEachPromotionFourTimesAndSumsToTheCount) {
    PositionRecord p = BoardFromFen("1n1nk3/P1P5/8/8/8/8/8/4K3 w - - 0 1");
    std::vector<PerftDivision> d = PerftDivide(p, 2);
    std::uint64_t total = 0;
    int promotions = 0;
    for (const PerftDivision& e : d) {
        total += e.nodes;
        // A promotion carries its piece letter as a fifth character, as in a7a8q; other moves have
        // four.
        if (e.move.size() == 5) ++promotions;
    }
    EXPECT_EQ(total, Perft(p, 2));
    EXPECT_EQ(promotions, 4 * 5);  // a7-a8, a7xb8, c7-c8, c7xb8, c7xd8
    EXPECT_EQ(d.front().move, "a7a8q");
    EXPECT_EQ(d[1].move, "a7a8r");
}

// Tests here call Perft repeatedly on one record, so a call that altered it would spoil the counts
// that follow.
TEST(PerftTest, LeavesTheStartPositionUntouched) {
    PositionRecord p = BoardFromFen(kKiwipete);
    PositionRecord copy = p;
    Perft(p, 3);
    EXPECT_EQ(p, copy);
}

// The public perft suite with its expected counts per depth, each position searched to the
// deepest depth whose count stays within the budget.
void RunSuite(std::uint64_t nodeBudget) {
    const std::string suite = test_corpus::Directory() + "/perft/standard.epd";
    std::ifstream in(suite);
    ASSERT_TRUE(in) << "missing " << suite;
    int positions = 0, checks = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string fen;
        std::getline(fields, fen, ';');
        PositionRecord p = BoardFromFen(fen);
        ++positions;
        for (std::string item; std::getline(fields, item, ';');) {
            std::istringstream parts(item);
            std::string tag;
            std::uint64_t expected = 0;
            parts >> tag >> expected;
            // A field has the form D4 197281. With a budget of 2000000 that one runs, while D5
            // 4865609 is passed over.
            if (tag.size() < 2 || tag[0] != 'D' || expected > nodeBudget) continue;
            int depth = std::stoi(tag.substr(1));
            EXPECT_EQ(Perft(p, depth), expected) << fen << " depth " << depth;
            ++checks;
        }
    }
    // Lower bounds, so that an empty or misread file cannot pass by checking nothing.
    EXPECT_GT(positions, 100);
    EXPECT_GT(checks, 2 * positions);
}

TEST(PerftSuite, StandardSuiteToSmallDepths) {
    ANNOTRIX_REQUIRE_CORPUS();
    RunSuite(20000);
}

TEST(PerftSuite, SlowStandardSuiteToTwoMillionNodes) {
    ANNOTRIX_REQUIRE_CORPUS();
    RunSuite(2000000);
}

}  // namespace
}  // namespace position
