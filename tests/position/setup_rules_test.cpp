// What setup starts from, taken from a position record.
#include <gtest/gtest.h>

#include "position/setup_rules.h"

namespace position {
namespace {

TEST(SetupRules, SetupStartTakesSideCastlingAndEnPassantFromThePosition) {
    struct Case {
        Side side;
        std::array<std::int16_t, 4> rights;
        const char* recorded;   // the record's en-passant field
        bool whiteToMove;
        std::array<bool, 4> castling;
        const char* enPassant;  // what setup starts with, "" when none
    } cases[] = {
        {Side::Black, {-1, -1, -1, -1}, "e3", false, {true, true, true, true}, "e3"},
        {Side::White, {-1, 0, 0, -1}, "- ", true, {true, false, false, true}, ""},
        {Side::White, {0, 0, 0, 0}, "d6", true, {false, false, false, false}, "d6"},
        // A square no pawn can have skipped is not offered.
        {Side::White, {0, 0, 0, 0}, "d3", true, {false, false, false, false}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        PositionRecord p;
        p.SideToMove = c.side;
        p.CastlingRights = c.rights;
        p.EnPassantSquare = {c.recorded[0], c.recorded[1]};
        const SetupStart s = SetupStartFrom(p);
        EXPECT_EQ(s.whiteToMove, c.whiteToMove);
        EXPECT_EQ(s.castling, c.castling);
        EXPECT_EQ(s.enPassant, c.enPassant[0] != '\0');
        EXPECT_EQ(s.enPassantSquare, c.enPassant);
    }
}

TEST(SetupRules, TheCountersOfThePositionShownStayWhileItsPiecesDo) {
    PositionRecord shown;  // after 1. e4 e5 2. Nf3
    shown.HalfmoveClock = 1;
    shown.FullmoveNumber = 2;
    shown.Squares[36] = {'P', Side::White};
    EXPECT_EQ(SetupStartFrom(shown).moveNumber, 2);

    PositionRecord built = shown;
    built.Squares[10].Colour = Side::White;  // an empty square of another colour is no change
    EXPECT_EQ(SetupHalfmoveClock(shown, built), 1);
    for (SquareEntry changed :
         {SquareEntry{'P', Side::Black}, SquareEntry{'N', Side::White}, SquareEntry{}}) {
        built = shown;
        built.Squares[36] = changed;
        EXPECT_EQ(SetupHalfmoveClock(shown, built), 0) << changed.Piece;
    }
    built = shown;
    built.Squares[0] = {'R', Side::Black};  // a piece added
    EXPECT_EQ(SetupHalfmoveClock(shown, built), 0);
}

TEST(SetupRules, EnPassantOnlyOnTheRankTheOtherSideSkips) {
    EXPECT_TRUE(EnPassantRankFits("e6", Side::White));
    EXPECT_FALSE(EnPassantRankFits("e3", Side::White));
    EXPECT_TRUE(EnPassantRankFits("e3", Side::Black));
    EXPECT_FALSE(EnPassantRankFits("e4", Side::Black));
}

}  // namespace
}  // namespace position
