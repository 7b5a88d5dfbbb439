#include "position/legality.h"

#include <gtest/gtest.h>

#include "tests/position/test_board.h"

namespace position {
namespace {

using testing::BoardFromFen;
using testing::Sq;

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

struct MoveCase {
    const char* fen;
    const char* from;
    const char* to;
    MoveCode code;
};

constexpr MoveCode kNo = MoveCode::Illegal();
constexpr MoveCode kOrdinary = MoveCode::Ordinary();
MoveCode Skips(const char* square) {
    return MoveCode::DoubleStep(Sq(square));
}
MoveCode Takes(const char* square) {
    return MoveCode::EnPassant(Sq(square));
}
MoveCode Castles(int right) {
    return MoveCode::Castling(right);
}

void ExpectCodes(std::initializer_list<MoveCase> cases) {
    for (const MoveCase& c : cases) {
        EXPECT_EQ(TestMove(BoardFromFen(c.fen), Sq(c.from), Sq(c.to)), c.code)
            << c.fen << "  " << c.from << "-" << c.to;
    }
}

TEST(TestMoveCodes, PawnsKnightsAndBlockedLinesFromTheStart) {
    ExpectCodes({
        {kStart, "e2", "e4", Skips("e3")},  // White double step: the skipped square e3
        {kStart, "e2", "e3", kOrdinary},
        {kStart, "e2", "e5", kNo},
        {kStart, "g1", "f3", kOrdinary},
        {kStart, "g1", "e2", kNo},          // own pawn there
        {kStart, "f1", "c4", kNo},          // e2 blocks the diagonal
        {kStart, "e7", "e5", Skips("e6")},  // Black double step: e6
        {kStart, "e2", "e2", kNo},
        {kStart, "e4", "e5", kNo},                           // nothing on the from-square
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - -", "e2", "e4", kNo},  // jumping a piece
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - -", "e2", "e4", kNo},  // landing on one
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - -", "e2", "e3", kNo},  // pawns never capture straight
        {"4k3/8/8/8/8/3n4/4P3/4K3 w - -", "e2", "d3", kOrdinary},
        {"4k3/8/8/8/8/3N4/4P3/4K3 w - -", "e2", "d3", kNo},  // own piece
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2", "d3", kNo},    // empty diagonal, no en passant
        {"4k3/8/8/8/4P3/8/8/4K3 w - -", "e4", "e6", kNo},    // double step only from home
        {"4k3/8/8/8/8/8/4p3/4K3 b - -", "e2", "e3", kNo},    // a Black pawn never goes back
    });
}

TEST(TestMoveCodes, EnPassantGivesTheTakenPawnsSquare) {
    ExpectCodes({
        {"4k3/8/8/6pP/8/8/8/4K3 w - g6", "h5", "g6", Takes("g5")},  // g5
        {"4k3/8/8/6pP/8/8/8/4K3 w - -", "h5", "g6", kNo},
        {"4k3/8/8/pP6/8/8/8/4K3 w - a6", "b5", "a6", Takes("a5")},  // a5
        {"4k3/8/8/8/Pp6/8/8/4K3 b - a3", "b4", "a3", Takes("a4")},  // a4
        {"4k3/8/8/8/6Pp/8/8/4K3 b - g3", "h4", "g3", Takes("g4")},  // g4
        {"4k3/8/8/8/8/8/8/4K3 w - -", "a1", "a2", kNo},
    });
}

TEST(TestMoveCodes, PawnCapturesDoNotWrapAroundTheBoard) {
    ExpectCodes({
        {"4k3/7p/8/P7/8/8/8/4K3 w - -", "a5", "h7", kNo},  // White -9 from file a
        {"4k3/8/8/p6P/8/8/8/4K3 w - -", "h5", "a5", kNo},  // White -7 from file h
        {"4k3/8/8/7p/8/P7/8/4K3 b - -", "h5", "a3", kNo},  // Black +9 from file h
        {"4k3/8/8/p6P/8/8/8/4K3 b - -", "a5", "h5", kNo},  // Black +7 from file a
        {"4k3/8/1p6/P7/8/8/8/4K3 w - -", "a5", "b6", kOrdinary},
    });
}

TEST(TestMoveCodes, SlidersFollowRealLinesOnly) {
    ExpectCodes({
        {"7B/8/8/8/8/8/8/k6K w - -", "h8", "a6", kNo},         // congruent modulo 9, not a diagonal
        {"8/8/8/8/8/8/8/B3k2K w - -", "a1", "h8", kOrdinary},  // congruent modulo 7
        {"B7/8/8/8/8/8/8/k5K1 w - -", "a8", "h1", kOrdinary},  // congruent modulo 9 and 7
        {"B7/8/8/8/4p3/8/8/k5K1 w - -", "a8", "h1", kNo},      // blocked on e4
        {"B7/8/8/8/4p3/8/8/k5K1 w - -", "a8", "e4", kOrdinary},
        {"4k3/8/8/8/P7/8/8/R3K3 w - -", "a1", "a3", kOrdinary},
        {"4k3/8/8/8/P7/8/8/R3K3 w - -", "a1", "a4", kNo},
        {"4k3/8/8/8/p7/8/8/R3K3 w - -", "a1", "a4", kOrdinary},
        {"4k3/8/8/8/p7/8/8/R3K3 w - -", "a1", "a5", kNo},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", "a1", "b2", kNo},        // rook off its lines
        {"4k3/8/8/8/8/8/7R/4K3 w - -", "h2", "a1", kNo},        // h2 + 1 is a1, across the edge
        {"4k3/8/8/8/8/8/8/4K2R w - -", "h1", "a1", kNo},        // blocked by the king
        {"4k3/8/8/8/8/8/7Q/4K3 w - -", "h2", "a3", kNo},        // +7 from file h would wrap
        {"4k3/8/8/8/Q7/8/8/4K3 w - -", "a4", "h4", kOrdinary},  // along the rank
        {"4k3/8/8/8/Q7/8/8/4K3 w - -", "a4", "h5", kNo},        // -7 from a4 is h5: wraps
        {"4k3/8/8/8/Q7/8/8/4K3 w - -", "a4", "d7", kOrdinary},
        {"4k3/8/8/8/Q7/8/8/4K3 w - -", "a4", "e1", kNo},  // own king
        {"4k3/8/8/8/Q7/8/8/4K3 w - -", "a4", "b6", kNo},
    });
}

TEST(TestMoveCodes, KingStepsAndKnightJumpsDoNotWrap) {
    ExpectCodes({
        {"4k3/8/8/7K/8/8/8/8 w - -", "h5", "a5", kNo},  // h4/a5 style: -7 wrapping
        {"4k3/8/8/8/7K/8/8/8 w - -", "h4", "a5", kNo},
        {"4k3/8/8/8/7K/8/8/8 w - -", "h4", "g5", kOrdinary},
        {"4k3/8/8/8/K7/8/8/8 w - -", "a4", "h4", kNo},    // a4 - 1
        {"4k3/8/8/8/8/8/8/4K2N w - -", "h1", "a3", kNo},  // -15 from file h wraps
        {"4k3/8/8/8/8/8/8/4K2N w - -", "h1", "g3", kOrdinary},
        {"4k3/8/8/8/8/8/8/N3K3 w - -", "a1", "h2", kNo},  // -10 from file a
        {"4k3/8/8/8/8/8/8/N3K3 w - -", "a1", "b3", kOrdinary},
        {"4k3/8/8/8/8/8/8/4K3 w - -", "e1", "e3", kNo},
    });
}

TEST(TestMoveCodes, Castling) {
    const char* base = "4k3/8/8/8/8/8/8/4K2R w K -";
    ExpectCodes({
        {base, "e1", "g1", Castles(kWhiteKingSide)},
        {"4k3/8/8/8/8/8/8/R3K3 w Q -", "e1", "c1", Castles(kWhiteQueenSide)},
        {"r3k3/8/8/8/8/8/8/4K3 b q -", "e8", "c8", Castles(kBlackQueenSide)},
        {"4k2r/8/8/8/8/8/8/4K3 b k -", "e8", "g8", Castles(kBlackKingSide)},
        {"4k3/8/8/8/8/8/8/4K2R w - -", "e1", "g1", kNo},    // right lost
        {"4k3/8/8/8/8/8/8/4KB1R w K -", "e1", "g1", kNo},   // own bishop on f1
        {"4k3/8/8/8/8/8/8/4K1NR w K -", "e1", "g1", kNo},   // knight on g1
        {"4k3/8/8/8/8/8/8/4K1nR w K -", "e1", "g1", kNo},   // even an enemy one
        {"4k3/8/8/8/8/7b/8/4K2R w K -", "e1", "g1", kNo},   // bishop h3 attacks f1
        {"4r1k1/8/8/8/8/8/8/4K2R w K -", "e1", "g1", kNo},  // in check on the e-file
        {"6rk/8/8/8/8/8/8/4K2R w K -", "e1", "g1",
         Castles(kWhiteKingSide)},                         // g1 attacked: left to king safety
        {"4k3/8/8/8/8/8/8/RN2K3 w Q -", "e1", "c1", kNo},  // b1 must be empty
        {"4k3/8/8/8/8/8/8/R3K3 w Q -", "e1", "b1", kNo},
        {"1r2k3/8/8/8/8/8/8/R3K3 w Q -", "e1", "c1",
         Castles(kWhiteQueenSide)},                        // b1 attacked does not matter
        {"3rk3/8/8/8/8/8/8/R3K3 w Q -", "e1", "c1", kNo},  // d1 attacked does
        {"4k3/8/8/8/8/8/8/4K2R w k -", "e1", "g1", kNo},   // Black's right is not White's
        {"4K2R/8/8/8/8/8/8/4k3 w K -", "e8", "g8", kNo},   // a White king on e8 never castles
    });
}

TEST(TestMoveCodes, CastlingDependsOnTheColourValuesOnly) {
    // Black pieces are those whose Colour is Black, however they would be shown.
    PositionRecord p = BoardFromFen("4k2r/8/8/8/8/8/8/4K3 b k -");
    EXPECT_EQ(TestMove(p, kE8, kG8), MoveCode::Castling(kBlackKingSide));
    p.Squares[kE8.Index()].Colour = Side::White;
    EXPECT_EQ(TestMove(p, kE8, kG8), MoveCode::Illegal());
}

TEST(IsSquareAttackedTest, EachKindOfAttacker) {
    struct Case {
        const char* fen;
        const char* square;
        Side defending;
        bool attacked;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/3p4/4K3 w - -", "e1", Side::White, true},   // Black pawn d2
        {"4k3/8/8/8/8/8/4p3/4K3 w - -", "e1", Side::White, false},  // straight ahead: no
        {"4k3/8/8/8/8/8/8/p3K2p w - -", "h2", Side::White, false},
        {"4k3/3P4/8/8/8/8/8/4K3 b - -", "e8", Side::Black, true},  // White pawn d7
        {"4k3/8/8/8/8/8/8/P3K3 b - -", "h2", Side::Black, false},  // a1 pawn does not wrap to h2
        {"4k3/8/8/8/8/8/8/4K2P b - -", "a1", Side::Black, false},
        {"4k3/8/8/8/8/5n2/8/4K3 w - -", "e1", Side::White, true},
        {"4k3/8/8/8/8/8/8/4K2n w - -", "a2", Side::White, false},  // knight h1 does not wrap
        {"4k3/8/8/8/8/8/8/4K2N w - -", "g3", Side::White, false},  // own knight
        {"4k3/8/8/b7/8/8/8/4K3 w - -", "e1", Side::White, true},
        {"4k3/8/8/b7/8/8/3P4/4K3 w - -", "e1", Side::White, false},  // blocked by own pawn
        {"4k3/8/8/b7/8/8/3n4/4K3 w - -", "e1", Side::White, false},  // and by an enemy knight
        {"4k3/8/8/q7/8/8/8/4K3 w - -", "e1", Side::White, true},
        {"4k3/8/8/r7/8/8/8/4K3 w - -", "e1", Side::White, false},  // rook off its lines
        {"4k3/8/8/8/8/8/8/r3K3 w - -", "e1", Side::White, true},
        {"4k3/8/8/8/8/8/8/rN2K3 w - -", "e1", Side::White, false},
        {"4k3/8/8/8/8/8/r7/7K w - -", "h1", Side::White, false},  // a2 rook does not reach h1
        {"4k3/8/8/8/8/8/7r/K7 w - -", "a1", Side::White, false},  // h2 rook does not wrap to a1
        {"4q3/8/8/8/8/8/8/4K3 w - -", "e1", Side::White, true},
        {"4k3/8/8/8/8/8/4K3/8 w - -", "e1", Side::Black, true},  // a king attacks its neighbours
        {"4k3/8/8/8/8/8/8/K7 b - -", "h2", Side::Black, false},
        {"4k3/8/8/8/8/8/8/7K b - -", "a2", Side::Black, false},
        {"8/8/8/8/8/8/8/b7 w - -", "a1", Side::White, false},  // a piece never attacks its square
        {"7b/8/8/8/8/8/8/8 w - -", "a1", Side::White, true},   // the long diagonal
        {"7b/8/8/8/8/8/8/8 w - -", "a2", Side::White, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSquareAttacked(BoardFromFen(c.fen), Sq(c.square), c.defending), c.attacked)
            << c.fen << " " << c.square;
    }
}

TEST(IsSquareAttackedTest, IgnoresColourOfEmptySquaresAndOffBoardSquares) {
    PositionRecord p = BoardFromFen("4k3/8/8/8/8/8/8/4K3 w - -");
    for (auto& e : p.Squares)
        if (e.Piece == ' ') e.Colour = Side::Black;
    EXPECT_FALSE(IsSquareAttacked(p, Sq("d4"), Side::White));
    EXPECT_FALSE(IsSquareAttacked(p, Square(-1), Side::White));
    EXPECT_FALSE(IsSquareAttacked(p, Square(64), Side::White));
    EXPECT_EQ(TestMove(p, Square(-1), Square(3)), MoveCode::Illegal());
    EXPECT_EQ(TestMove(p, Square(60), Square(64)), MoveCode::Illegal());
}

}  // namespace
}  // namespace position
