/*
 * Checks the text and count of the legal-move list and the verdict on whether a game has ended.
 * Positions come from a FEN or from the initial set-up into a pair of buffers, b[1] holding the
 * current position and b[2] the one moves are tried in. The end-of-game check returns such a list
 * together with the check flag, the suffix for the move and a message. Several tests also require
 * both buffers to be equal afterwards.
 */
#include "position/legal_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/position/test_board.h"

namespace position {
namespace {

using testing::BuffersFromFen;
using testing::Sq;

// Splits off the entries after the header line, so the text must contain its "\r\n". A list
// without moves gives an empty vector.
std::vector<std::string> Entries(const std::string& text) {
    std::istringstream in(text.substr(text.find("\r\n") + 2));
    std::vector<std::string> out;
    for (std::string e; in >> e;) out.push_back(e);
    return out;
}

TEST(ListLegalMovesTest, StartingPositionTextExactly) {
    PositionBuffers b;
    LegalMoveList list = SetInitialPosition(b);
    EXPECT_EQ(list.count, 20);
    // Squares are numbered from a8 to h1, so the pawns on rank 2 come before the knights on rank
    // 1. The last entry, like the others, ends with a space.
    EXPECT_EQ(list.text,
              "White has  20 legal moves:\r\n"
              "Pa2a3 Pa2a4 Pb2b3 Pb2b4 Pc2c3 Pc2c4 Pd2d3 Pd2d4 Pe2e3 Pe2e4 Pf2f3 Pf2f4 "
              "Pg2g3 Pg2g4 Ph2h3 Ph2h4 Nb1a3 Nb1c3 Ng1f3 Ng1h3 ");
    EXPECT_EQ(b[1], b[2]);
}

TEST(ListLegalMovesTest, BlackAndEmptyLists) {
    PositionBuffers b = BuffersFromFen("7k/5Q2/6K1/8/8/8/8/8 b - -");  // stalemate
    LegalMoveList list = ListLegalMoves(b);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.text, "Black has  0 legal moves:\r\n");
}

TEST(ListLegalMovesTest, SquaresInIndexOrderRookAlongRankThenFileEachOnce) {
    PositionBuffers b = BuffersFromFen("k7/8/8/8/8/8/8/K6R w - -");
    LegalMoveList list = ListLegalMoves(b);
    // The rook has 6 squares on the rank, where the king on a1 stops it, and 7 on the file; with 3
    // king steps that makes 16.
    EXPECT_EQ(Entries(list.text),
              (std::vector<std::string>{"Ka1a2", "Ka1b2", "Ka1b1", "Rh1b1", "Rh1c1", "Rh1d1",
                                        "Rh1e1", "Rh1f1", "Rh1g1", "Rh1h8", "Rh1h7", "Rh1h6",
                                        "Rh1h5", "Rh1h4", "Rh1h3", "Rh1h2"}));
    EXPECT_EQ(list.count, 16);
}

TEST(ListLegalMovesTest, NoMoveIsListedTwice) {
    // A queen's wrapped diagonal candidate can also lie on its rank (a4 and h4), and a corner
    // bishop reaches the far corner along both of its candidate lines.
    struct Case { const char* fen; int count; };
    // The queen's 21 are 7 on the rank, 7 on the file and 7 on the diagonals, and a king in the
    // corner adds 3.
    const Case cases[] = {
        {"k7/8/8/8/Q7/8/8/7K w - -", 21 + 3},
        {"k7/8/8/8/8/8/8/B6K w - -", 7 + 3},
        {"b6k/8/8/8/8/8/8/K7 b - -", 7 + 3},
    };
    for (const Case& c : cases) {
        PositionBuffers b = BuffersFromFen(c.fen);
        LegalMoveList list = ListLegalMoves(b);
        std::vector<std::string> e = Entries(list.text);
        // Sorting puts equal entries side by side, the only place adjacent_find looks.
        std::sort(e.begin(), e.end());
        EXPECT_EQ(std::adjacent_find(e.begin(), e.end()), e.end()) << c.fen << "\n" << list.text;
        EXPECT_EQ(list.count, c.count) << c.fen << "\n" << list.text;
        EXPECT_EQ(static_cast<int>(e.size()), list.count);
    }
}

TEST(ListLegalMovesTest, PromotionOnceEnPassantAsTheDiagonalCastlingWhenAllowed) {
    PositionBuffers b = BuffersFromFen("4k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6");
    std::string text = ListLegalMoves(b).text;
    EXPECT_NE(text.find("Pb7b8 "), std::string::npos);
    EXPECT_EQ(text.find("Pb7b8 ", text.find("Pb7b8 ") + 1), std::string::npos);
    EXPECT_NE(text.find("Pe5d6 "), std::string::npos);
    EXPECT_NE(text.find("Ke1g1 "), std::string::npos);
    EXPECT_NE(text.find("Ke1c1 "), std::string::npos);

    PositionBuffers attacked = BuffersFromFen("4k3/8/8/8/8/8/6r1/R3K2R w KQ -");
    text = ListLegalMoves(attacked).text;     // g1 attacked; d1 and b1 free
    EXPECT_EQ(text.find("Ke1g1"), std::string::npos);
    EXPECT_NE(text.find("Ke1c1"), std::string::npos);

    PositionBuffers black = BuffersFromFen("r3k2r/8/8/8/8/8/8/4K3 b kq -");
    std::vector<std::string> e = Entries(ListLegalMoves(black).text);
    auto c8 = std::find(e.begin(), e.end(), "Ke8c8");
    auto g8 = std::find(e.begin(), e.end(), "Ke8g8");
    // Both must be found before the order is compared: a missing g8 would equal the end, and c8
    // would still come before it.
    EXPECT_NE(c8, e.end());
    EXPECT_NE(g8, e.end());
    EXPECT_LT(c8, g8);
}

TEST(CheckGameEndTest, SuffixesAndMessages) {
    struct Case { const char* fen; bool check; int count; const char* suffix; const char* message; };
    // Having no moves means mate or stalemate depending on check. The bare king on e8 has 5 steps;
    // the rook on e1 takes away e7, leaving 4.
    const Case cases[] = {
        // Fool's mate after 1. f3 e5 2. g4 Qh4
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", true, 0, "# ", "Mate!"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - -", false, 0, " ", "Stalemate"},
        {"4k3/8/8/8/8/8/8/4R1K1 b - -", true, 4, "+ ", "Check!"},
        {"4k3/8/8/8/8/8/8/6K1 b - -", false, 5, " ", ""},
    };
    for (const Case& c : cases) {
        PositionBuffers b = BuffersFromFen(c.fen);
        GameEnd end = CheckGameEnd(b);
        EXPECT_EQ(end.sideToMoveInCheck, c.check) << c.fen;
        EXPECT_EQ(end.legalMoves.count, c.count) << c.fen;
        EXPECT_EQ(end.suffix, c.suffix) << c.fen;
        EXPECT_EQ(end.message, c.message) << c.fen;
        EXPECT_EQ(b[1], b[2]);
    }
}

TEST(CheckGameEndTest, FoolsMatePlayedThroughTheTrialProtocol) {
    PositionBuffers b;
    SetInitialPosition(b);
    for (auto [from, to] : {std::pair{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}, {"d8", "h4"}}) {
        ASSERT_TRUE(TryMove(b, Sq(from), Sq(to)).IsLegal()) << from << to;
        // Makes the tried move current. Without it the next move would be tried from the old
        // position.
        CopyPosition(b, kCopyWorkToCurrent);
    }
    GameEnd end = CheckGameEnd(b);
    EXPECT_TRUE(end.sideToMoveInCheck);
    EXPECT_EQ(end.suffix, "# ");
    EXPECT_EQ(end.message, "Mate!");
}

}  // namespace
}  // namespace position
