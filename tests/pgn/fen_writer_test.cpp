/*
 * Checks the FEN text written from a position record, without reading any FEN. Each case starts
 * from the initial position, changes some fields directly and compares the whole text, so the
 * record can hold values that ReadFen would refuse, such as a negative counter. The last test
 * calls WriteFen itself with a buffer of the caller's, to check the length it returns and that it
 * stays within that length.
 */
#include "pgn/fen_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace pgn {
namespace {

using position::PositionRecord;

PositionRecord Start() {
    PositionRecord p;
    position::WriteInitialPosition(p);
    return p;
}

// Every field of the record, the odd values it can hold included, as the writer shows them.
TEST(FenWriterTest, WritesEveryFieldOfTheRecord) {
    struct Case {
        const char* what;
        std::function<void(PositionRecord&)> change;
        int full;
        const char* fen;
    };
    const Case cases[] = {
        {"start", [](PositionRecord&) {}, 1,
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"placement only", [](PositionRecord&) {}, 0,
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"},
        {"after e4",
         [](PositionRecord& p) {
             // Index 52 is e2 and 36 is e4: eight for each rank below the eighth, plus the file,
             // so e4 is 4 * 8 + 4.
             p.Squares[52].Piece = ' ';
             p.Squares[36] = {'P', position::Side::White};
             p.SideToMove = position::Side::Black;
             p.EnPassantSquare = {'e', '3'};
             p.CastlingRights = {-1, 0, 0, -1};
         },
         1, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b Kq e3 0 1"},
        {"no rights, extreme counters",
         [](PositionRecord& p) {
             p.CastlingRights = {0, 0, 0, 0};
             p.HalfmoveClock = -32768;
             p.FullmoveNumber = 32767;
         },
         1, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - -32768 32767"},
        {"bytes that are no piece count as empty, a Black piece writes lower case",
         [](PositionRecord& p) {
             p.Squares[0].Piece = 'x';
             // A stored piece is a capital letter, so even 'q' is no piece here and h8 joins the
             // empty squares. Black comes from Colour alone, as the h1 rook below shows.
             p.Squares[7].Piece = 'q';
             p.Squares[63].Colour = position::Side::Black;
             // Two blanks leave the en passant field empty, not "-", hence the two spaces in a row
             // in the expected text.
             p.EnPassantSquare = {' ', ' '};
         },
         1, "1nbqkbn1/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNr w KQkq  0 1"},
        {"empty board",
         [](PositionRecord& p) {
             for (auto& s : p.Squares) s = {' ', position::Side::Black};
         },
         0, "8/8/8/8/8/8/8/8"},
    };
    for (const Case& c : cases) {
        PositionRecord p = Start();
        c.change(p);
        EXPECT_EQ(PositionToFen(p, c.full), c.fen) << c.what;
    }
}

// The longest text a record can give fits the buffer the callers provide.
TEST(FenWriterTest, LongestFenFitsTheBuffer) {
    PositionRecord p;
    // No square is empty, since a digit would stand for a whole run of them: 64 letters and 7
    // slashes make 71 characters of placement.
    for (int s = 0; s < 64; ++s)
        p.Squares[s] = {s % 2 ? 'N' : 'B', s % 2 ? position::Side::White : position::Side::Black};
    p.CastlingRights = {-1, -1, -1, -1};
    p.EnPassantSquare = {'e', '6'};
    // The lowest value is the longest to write, as it adds a minus sign to its digits.
    p.HalfmoveClock = std::numeric_limits<position::MoveCounter>::min();
    p.FullmoveNumber = std::numeric_limits<position::MoveCounter>::min();
    char out[kMaxFenLength + 1];
    // A guard in the one spare byte: WriteFen must fill exactly kMaxFenLength characters and add
    // no closing zero, so the returned length is what marks the end of the text.
    out[kMaxFenLength] = '#';
    std::size_t n = WriteFen(p, 1, out);
    EXPECT_EQ(n, kMaxFenLength);
    EXPECT_EQ(out[kMaxFenLength], '#');
}

}  // namespace
}  // namespace pgn
