/*
 * Checks the two text forms of a chess position, the one for a diagram font and the one drawn as a
 * plain text board, against literal expected output. Small helpers build a position record from
 * the starting position, a blank board or a FEN string, and the tests render it and compare either
 * the whole text or slices at fixed offsets. The offsets rest on fixed line lengths: 10 characters
 * and CR LF make 12 bytes a line in the font form, 25 and CR LF make 27 on the text board. Squares
 * are numbered by rows from a8 = 0 to h1 = 63.
 */
#include "export/diagram_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pgn/fen.h"
#include "position/position_record.h"

namespace {

using exporting::DiagramText;
using exporting::kDiagramFontForm;
using exporting::kTextBoardForm;
using position::PositionRecord;

PositionRecord Initial() {
    PositionRecord p;
    position::WriteInitialPosition(p);
    return p;
}

// The blank squares are given the colour Black on purpose of no effect: a space must be drawn as
// an empty square whatever its side, and the tests on empty boards rely on that.
PositionRecord EmptyBoard() {
    PositionRecord p;
    for (auto& s : p.Squares) s = {' ', position::Side::Black};
    return p;
}

PositionRecord FromFen(const std::string& fen) {
    pgn::FenReadResult r = pgn::ReadFen(fen, EmptyBoard());
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a bad FEN the test is marked failed but still runs on.
    EXPECT_TRUE(r.ok) << fen;
    return r.position;
}

// Joins lines with CR LF after each.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Lower-case letters stand on light squares and upper-case ones on dark squares, with = and + for
// empty light and dark ones. So the row for rank 8 starts with t for the rook on a8, which is
// light, and J for the knight on b8, which is dark. The doubled backslash in the source is a
// single character in the text.
TEST(DiagramTextTest, StartingPositionInDiagramFont) {
    EXPECT_EQ(DiagramText(Initial(), kDiagramFontForm), Lines({
                                                            " -------- ",
                                                            "/tJnWlNjT\\",
                                                            "/OoOoOoOo\\",
                                                            "/=+=+=+=+\\",
                                                            "/+=+=+=+=\\",
                                                            "/=+=+=+=+\\",
                                                            "/+=+=+=+=\\",
                                                            "/pPpPpPpP\\",
                                                            "/RhBqKbHr\\",
                                                            " ________ ",
                                                        }));
}

TEST(DiagramTextTest, StartingPositionAsTextBoard) {
    const std::string border = "+--+--+--+--+--+--+--+--+";
    const std::string empty = "|  |  |  |  |  |  |  |  |";
    // Nine borders and eight ranks give 17 lines, and the last, empty string stands for one more
    // CR LF that closes the text board. The font form has no such extra line.
    EXPECT_EQ(DiagramText(Initial(), kTextBoardForm), Lines({
                                                          border,
                                                          "|BR|BN|BB|BQ|BK|BB|BN|BR|",
                                                          border,
                                                          "|BP|BP|BP|BP|BP|BP|BP|BP|",
                                                          border,
                                                          empty, border, empty, border,
                                                          empty, border, empty, border,
                                                          "|WP|WP|WP|WP|WP|WP|WP|WP|",
                                                          border,
                                                          "|WR|WN|WB|WQ|WK|WB|WN|WR|",
                                                          border,
                                                          "",
                                                      }));
}

TEST(DiagramTextTest, EmptyBoardShadesInBothForms) {
    EXPECT_EQ(DiagramText(EmptyBoard(), kDiagramFontForm),
              Lines({" -------- ", "/=+=+=+=+\\", "/+=+=+=+=\\", "/=+=+=+=+\\", "/+=+=+=+=\\",
                     "/=+=+=+=+\\", "/+=+=+=+=\\", "/=+=+=+=+\\", "/+=+=+=+=\\", " ________ "}));
    std::string board = DiagramText(EmptyBoard(), kTextBoardForm);
    // An empty square may show no colour letter, even though the record holds Black for each of
    // them.
    EXPECT_EQ(board.find('W'), std::string::npos);
    EXPECT_EQ(board.find('B'), std::string::npos);
    EXPECT_EQ(board.size(), 17u * 27u + 2u);  // 17 lines of 25 characters and CR LF, one empty
}

// Each piece on a light and on a dark square, in both colours: the whole letter table.
TEST(DiagramTextTest, EveryPieceLetterOnBothShades) {
    struct Case {
        char piece;
        const char* whiteLight;  // the four letters: White light/dark, Black light/dark
    };
    const Case cases[] = {{'K', "kKlL"}, {'Q', "qQwW"}, {'R', "rRtT"},
                          {'B', "bBnN"}, {'N', "hHjJ"}, {'P', "pPoO"}};
    for (const Case& c : cases) {
        // Two white pieces go on rank 8 and two black ones on rank 1, so one rendering shows all
        // four letters of a piece.
        PositionRecord p = EmptyBoard();
        // a8 (0) light, b8 (1) dark for White; a1 (56) dark, b1 (57) light for Black.
        p.Squares[0] = {c.piece, position::Side::White};
        p.Squares[1] = {c.piece, position::Side::White};
        p.Squares[57] = {c.piece, position::Side::Black};
        p.Squares[56] = {c.piece, position::Side::Black};
        std::string text = DiagramText(p, kDiagramFontForm);
        std::string rank8 = text.substr(12, 10);
        std::string rank1 = text.substr(12 * 8, 10);
        EXPECT_EQ(rank8.substr(0, 3), std::string("/") + c.whiteLight[0] + c.whiteLight[1])
            << c.piece;
        // The order is reversed here because a1 is the dark square and b1 the light one: for the
        // king, "kKlL" gives "/Ll" on rank 1 but "/kK" on rank 8.
        EXPECT_EQ(rank1.substr(0, 3), std::string("/") + c.whiteLight[3] + c.whiteLight[2])
            << c.piece;
        std::string board = DiagramText(p, kTextBoardForm);
        // The first border takes 27 bytes, and the next 7 characters cover the cells of a8 and b8,
        // "|WK|WK|" for the king.
        EXPECT_EQ(board.substr(27, 7), std::string("|W") + c.piece + "|W" + c.piece + "|")
            << c.piece;
    }
}

// A square is light when its row and file, counted from 0 at a8, add up to an even number: 63 is
// row 7, file 7, sum 14, while 56 is row 7, file 0, sum 7. Square 48, just above a1, shows that
// the shade flips from one row to the next.
TEST(DiagramTextTest, ShadeOfCornerSquares) {
    EXPECT_TRUE(exporting::IsLightSquare(0));    // a8
    EXPECT_TRUE(exporting::IsLightSquare(63));   // h1
    EXPECT_TRUE(exporting::IsLightSquare(48));   // a2
    EXPECT_FALSE(exporting::IsLightSquare(56));  // a1
    EXPECT_FALSE(exporting::IsLightSquare(7));   // h8
}

// Odd record contents: a letter that is not one of the six upper-case pieces renders as an
// empty square, whatever its colour.
TEST(DiagramTextTest, OddLettersAndColours) {
    using position::Side;
    struct Case {
        char piece;
        Side colour;
        char fontLetter;      // on a8, a light square
        const char* cell;     // text-board cell
    };
    // The last two entries are proper kings, which show that the colour does count once the letter
    // is valid.
    const Case cases[] = {
        {'k', Side::White, '=', "|  "},  {'X', Side::White, '=', "|  "},
        {'\0', Side::Black, '=', "|  "}, {' ', Side::White, '=', "|  "},
        {'K', Side::Black, 'l', "|BK"},  {'K', Side::White, 'k', "|WK"},
    };
    for (const Case& c : cases) {
        PositionRecord p = EmptyBoard();
        p.Squares[0] = {c.piece, c.colour};
        std::string font = DiagramText(p, kDiagramFontForm);
        // Byte 13 is a8: 12 bytes of top border, then the slash that opens the row. The piece is
        // printed as a number because one of the letters is a zero byte.
        EXPECT_EQ(font[13], c.fontLetter) << int(c.piece) << " " << SideLetter(c.colour);
        std::string board = DiagramText(p, kTextBoardForm);
        EXPECT_EQ(board.substr(27, 3), c.cell) << int(c.piece) << " " << SideLetter(c.colour);
    }
}

// Only the squares count: side to move, rights, en passant and counters change nothing.
TEST(DiagramTextTest, OnlySquaresAreRendered) {
    PositionRecord a = FromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    // Has the same squares as the first position but differs in side to move, castling rights, en
    // passant square and both counters.
    PositionRecord b = FromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR b - - 17 40");
    for (int form : {kDiagramFontForm, kTextBoardForm}) {
        EXPECT_EQ(DiagramText(a, form), DiagramText(b, form));
        // Guards against a rendering that ignores the record altogether, which would pass the
        // equality check above.
        EXPECT_NE(DiagramText(a, form), DiagramText(Initial(), form));
    }
    // e4 is a light square (row 4, file 4): White pawn "p"; e5 dark: Black pawn "O".
    std::string font = DiagramText(a, kDiagramFontForm);
    EXPECT_EQ(font.substr(12 * 4, 10), "/+=+=O=+=\\");
    EXPECT_EQ(font.substr(12 * 5, 10), "/=+=+p+=+\\");
}

}  // namespace
