/*
 * Checks reading a FEN into a position record and writing it back. ReadFen takes the text and a
 * previous position, which supplies the squares that a short placement leaves undescribed; most
 * tests pass a blank record so that nothing carries over. The result holds the position along with
 * a success flag, a message and counts of squares and kings. The round trips at the end feed what
 * was read to PositionToFen and expect the same text, so they depend on both directions agreeing.
 */
#include "pgn/fen.h"

#include <gtest/gtest.h>

namespace pgn {
namespace {

using position::PositionRecord;

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// For texts that must read well. A failure is recorded but does not stop the test, so the caller
// still gets whatever position the result holds.
PositionRecord Read(std::string_view fen) {
    FenReadResult r = ReadFen(fen, PositionRecord{});
    EXPECT_TRUE(r.ok) << fen;
    return r.position;
}

TEST(ReadFenTest, StartingPositionMatchesTheBuiltInOne) {
    PositionRecord expected;
    position::WriteInitialPosition(expected);
    FenReadResult r = ReadFen(kStart, PositionRecord{});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.position, expected);
    EXPECT_EQ(r.squaresDescribed, 64);
    EXPECT_EQ(r.whiteKings, 1);
    EXPECT_EQ(r.blackKings, 1);
}

TEST(ReadFenTest, FieldsAndCounters) {
    PositionRecord p = Read("4k3/8/8/8/4P3/8/8/R3K2r b Qk e3 7 42");
    EXPECT_EQ(p.SideToMove, position::Side::Black);
    // White king side, White queen side, Black king side, Black queen side, with -1 for a right
    // held. ReadFen keeps the k although no rook stands on h8, whereas ReadStartFen drops such a
    // right.
    EXPECT_EQ(p.CastlingRights, (std::array<std::int16_t, 4>{0, -1, -1, 0}));
    EXPECT_EQ(p.EnPassantSquare, (std::array<char, 2>{'e', '3'}));
    EXPECT_EQ(p.HalfmoveClock, 7);
    EXPECT_EQ(p.FullmoveNumber, 42);
    // White's king comes first, whichever side is to move.
    EXPECT_EQ(p.KingSquares, (std::array<position::Square, 2>{position::kE1, position::kE8}));
    // Squares run from a8 = 0 along each rank down to h1 = 63, so a1 is 56. The piece letter is a
    // capital for both sides; the side is kept apart.
    EXPECT_EQ(p.Squares[63], (position::SquareEntry{'R', position::Side::Black}));
    EXPECT_EQ(p.Squares[56], (position::SquareEntry{'R', position::Side::White}));

    PositionRecord none = Read("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(none.CastlingRights, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(none.EnPassantSquare, (std::array<char, 2>{'-', ' '}));

    EXPECT_EQ(Read("4k3/8/8/8/8/8/8/4K3 w - -   3 9").FullmoveNumber, 9);  // blanks before counters
    EXPECT_EQ(Read("4k3/8/8/8/8/8/8/4K3 w - - 2.5 1").HalfmoveClock, 2);   // rounded
    EXPECT_EQ(Read("4k3/8/8/8/8/8/8/4K3 w - - x 1").HalfmoveClock, 0);     // no number: 0
    // Counters past 16 bits are read and written back as they are.
    const char* const wide = "4k3/8/8/8/8/8/8/4K3 w - - 40000 2147483647";
    PositionRecord big = Read(wide);
    EXPECT_EQ(big.HalfmoveClock, 40000);
    EXPECT_EQ(big.FullmoveNumber, 2147483647);
    EXPECT_EQ(PositionToFen(big, 1), wide);
}

TEST(ReadFenTest, ErroneousDescriptions) {
    // The limits are tight: 2147483647 is accepted in the test above, and one more is an error. A
    // counter that is no number reads as 0, but a negative one fails the whole description.
    const char* bad[] = {
        "4k3/8/8/8/8/8/8/4K3 w KQkq -",          // four fields
        "4k3/8/8/8/8/8/8/4K3 w KQkq",
        "4k3/8/8/8/8/8/8/4K3",
        "",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 2147483648",   // counter beyond 32 bits
        "4k3/8/8/8/8/8/8/4K3 w - - -2147483649 1",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 99999999999999",
        "4k3/8/8/8/8/8/8/4K3 w - - -5 -7",           // counters below zero
        "4k3/8/8/8/8/8/8/4K3 w - - -1 1",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 -1",
        "4k3/8/8/8/8/8/8/4K3/P w - - 0 1",       // placement past h1
        "4k3/8/8/8/8/8/8/4K3p w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3/1 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K2X w - - 0 1",        // not a piece letter
        "4k3/8/8/8/8/8/8/9 w - - 0 1",
    };
    for (const char* fen : bad) {
        FenReadResult r = ReadFen(fen, PositionRecord{});
        EXPECT_FALSE(r.ok) << fen;
        EXPECT_EQ(r.message, "The FEN description in this game is erroneous") << fen;
    }
}

TEST(ReadFenTest, ShortPlacementKeepsTheRestOfThePreviousBoard) {
    PositionRecord before;
    position::WriteInitialPosition(before);
    FenReadResult r = ReadFen("8/8 w - - 0 1", before);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.squaresDescribed, 16);
    // Two ranks of 8 describe indexes 0 to 15, a8 to h7, which are emptied; from a6 on, the
    // squares come from the position passed in.
    for (int s = 0; s < 16; ++s) EXPECT_EQ(r.position.Squares[s].Piece, ' ');
    for (int s = 16; s < 64; ++s) EXPECT_EQ(r.position.Squares[s], before.Squares[s]);
    // "/" does not re-align the count: 9 squares described, eight and one
    EXPECT_EQ(ReadFen("rnbqkbnr/p w - - 0 1", PositionRecord{}).squaresDescribed, 9);
}

TEST(PositionToFenTest, WritesBackWhatWasRead) {
    const char* fens[] = {
        kStart,
        "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/8/8/8/8/8/8/4K2k b - - 12 80",
        "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
    };
    for (const char* fen : fens) EXPECT_EQ(PositionToFen(Read(fen), 1), fen);
    // Only 1 asks for all six fields; 0 and 2 both give the placement alone.
    EXPECT_EQ(PositionToFen(Read(fens[1]), 0), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR");
    EXPECT_EQ(PositionToFen(Read(fens[1]), 2), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR");
}

}  // namespace
}  // namespace pgn
