/*
 * Pins down the byte layout of a stored position and the helpers around the position record.
 * EncodePositionRecord and DecodePositionRecord must be exact inverses, even for data with no
 * meaning on the board, such as the colour of an empty square, because record equality compares
 * that too. The tests also cover a round trip through RecordFile, the start position, the numeric
 * codes of CopyPosition, square names and piece glyphs.
 */
#include "position/position_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/record_file.h"
#include "position/legal_moves.h"

namespace position {
namespace {

PositionRecord StartPosition() {
    PositionRecord p;
    WriteInitialPosition(p);
    return p;
}

TEST(PositionRecordBytes, FieldsLandAtTheirOffsetsLittleEndian) {
    PositionRecord p = StartPosition();
    p.SideToMove = Side::Black;
    p.EnPassantSquare = {'e', '3'};
    p.CastlingRights = {-1, 0, -1, 0};
    // The two bytes differ, so a swapped byte order would show. Likewise 300 is 256 + 44, stored
    // as 44 and then 1.
    p.HalfmoveClock = 0x1234;
    p.FullmoveNumber = 300;
    p.KingSquares = {kG1, kE8};
    SetLastMove(p, "exd8=Q");
    // Bytes 0 to 191 hold 64 squares of 3 bytes, a piece letter and a 16-bit colour (0 Black, 1
    // White), from a8 to h1, so e1, index 60, starts at 180. Then come the side to move at 192,
    // the en passant square at 193, four 16-bit castling rights at 195, the counters at 203 and
    // 211, the king squares at 219 and 221 and the last move at 223.
    PositionBytes b = EncodePositionRecord(p);

    EXPECT_EQ(b[0], 'R');            // a8
    EXPECT_EQ(b[1], 0);              // its colour, low byte
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3 * 60], 'K');       // e1
    EXPECT_EQ(b[3 * 60 + 1], 1);
    EXPECT_EQ(b[3 * 60 + 2], 0);
    EXPECT_EQ(b[3 * 36], ' ');       // e4 empty
    EXPECT_EQ(b[192], 'B');
    EXPECT_EQ(b[193], 'e');
    EXPECT_EQ(b[194], '3');
    EXPECT_EQ(b[195], 0xFF);         // -1
    EXPECT_EQ(b[196], 0xFF);
    EXPECT_EQ(b[197], 0);
    EXPECT_EQ(b[198], 0);
    EXPECT_EQ(b[203], 0x34);         // the two move counters, 8 bytes each
    EXPECT_EQ(b[204], 0x12);
    EXPECT_EQ(b[205], 0);
    EXPECT_EQ(b[211], 300 & 0xFF);
    EXPECT_EQ(b[212], 300 >> 8);
    EXPECT_EQ(b[213], 0);
    EXPECT_EQ(b[219], 62);
    EXPECT_EQ(b[221], 4);
    // The text is padded with spaces to its fixed eight bytes.
    EXPECT_EQ(std::string(b.begin() + 223, b.begin() + 231), "exd8=Q  ");
}

// The four rook files differ from one another, so mixed-up entries would show. Chess960 alone
// gives flag byte 1, both flags give 3.
TEST(PositionRecordBytes, Chess960RookFilesAndFlagsSurviveTheTrip) {
    PositionRecord p = StartPosition();
    p.CastlingRookFiles = {6, 1, 5, 2};
    p.Chess960 = true;
    p.ShredderFen = true;
    PositionBytes b = EncodePositionRecord(p);
    EXPECT_EQ(b[231], 6);
    EXPECT_EQ(b[232], 1);
    EXPECT_EQ(b[233], 5);
    EXPECT_EQ(b[234], 2);
    EXPECT_EQ(b[235], 3);  // bit 0 Chess960, bit 1 ShredderFen
    EXPECT_EQ(DecodePositionRecord(b), p);
    p.ShredderFen = false;
    EXPECT_EQ(EncodePositionRecord(p)[235], 1);
    EXPECT_EQ(DecodePositionRecord(EncodePositionRecord(p)), p);
}

TEST(PositionRecordBytes, MoveCountersPastSixteenBitsSurviveTheTrip) {
    // 32768 no longer fits a signed 16-bit field, 65536 has only zeros in its low 16 bits,
    // 5000000000 needs more than 32 bits, and -1 needs its sign kept. FullmoveNumber gets n + 1,
    // so swapped counters are noticed.
    for (MoveCounter n : {MoveCounter{32767}, MoveCounter{32768}, MoveCounter{65536},
                          MoveCounter{5000000000LL}, MoveCounter{-1}}) {
        PositionRecord p = StartPosition();
        p.HalfmoveClock = n;
        p.FullmoveNumber = n + 1;
        PositionRecord back = DecodePositionRecord(EncodePositionRecord(p));
        EXPECT_EQ(back.HalfmoveClock, n);
        EXPECT_EQ(back.FullmoveNumber, n + 1);
    }
}

TEST(PositionRecordBytes, DecodeInvertsEncodeEvenForTheColoursOfEmptySquares) {
    PositionRecord p = StartPosition();
    p.Squares[30].Colour = Side::White;  // meaningless on an empty square, but must survive
    p.Squares[31].Colour = Side::Black;
    p.HalfmoveClock = -1;
    PositionBytes bytes = EncodePositionRecord(p);
    PositionRecord back = DecodePositionRecord(bytes);
    EXPECT_EQ(back, p);
    EXPECT_EQ(EncodePositionRecord(back), bytes);
}

TEST(PositionRecordBytes, RecordsWrittenToAStoreReadBackByteIdentical) {
    auto path = std::filesystem::temp_directory_path() /
                ("annotrix-position-store-" + std::to_string(getpid()) + ".tmp");
    platform::RecordFile store;
    ASSERT_TRUE(store.Open(path.string(), kPositionRecordSize, true)) << store.LastError();
    PositionBuffers buffers;
    SetInitialPosition(buffers);
    PositionRecord first = buffers[1];
    PositionRecord second = first;
    // Plays e2-e4 by hand: index 52 is e2 and 36 is e4. Only the piece on e2 is cleared, so its
    // White colour stays behind and has to survive the store.
    second.Squares[36] = second.Squares[52];
    second.Squares[52].Piece = ' ';
    second.SideToMove = Side::Black;
    second.EnPassantSquare = {'e', '3'};
    SetLastMove(second, "e4");
    PositionBytes a = EncodePositionRecord(first), b = EncodePositionRecord(second);
    ASSERT_TRUE(store.Write(1, a));
    ASSERT_TRUE(store.Write(2, b));
    EXPECT_EQ(store.RecordCount(), 2);
    PositionBytes readA{}, readB{};
    // Reading in the opposite order to writing shows that the record number picks the record, not
    // a running file position.
    ASSERT_TRUE(store.Read(2, readB));
    ASSERT_TRUE(store.Read(1, readA));
    EXPECT_EQ(readA, a);
    EXPECT_EQ(readB, b);
    EXPECT_EQ(DecodePositionRecord(readB), second);
    store.Close();
    std::filesystem::remove(path);
}

TEST(PositionBuffersTest, SetInitialPositionFillsBuffersOneAndTwoAlike) {
    PositionBuffers buffers;
    buffers[2].Squares[20].Colour = Side::White;  // leftovers that must not make the buffers differ
    LegalMoveList list = SetInitialPosition(buffers);
    const PositionRecord& p = buffers[1];
    EXPECT_EQ(buffers[1], buffers[2]);
    EXPECT_EQ(p.SideToMove, Side::White);
    EXPECT_EQ(p.CastlingRights, (std::array<std::int16_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(EnPassantText(p), "-");
    EXPECT_EQ(p.EnPassantSquare[1], ' ');
    EXPECT_EQ(p.HalfmoveClock, 0);
    EXPECT_EQ(p.FullmoveNumber, 1);
    EXPECT_EQ(p.KingSquares, (std::array<Square, 2>{kE1, kE8}));
    const std::string back = "RNBQKBNR";
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(p.Squares[f].Piece, back[f]);
        EXPECT_EQ(p.Squares[f].Colour, Side::Black);
        EXPECT_EQ(p.Squares[56 + f].Piece, back[f]);
        EXPECT_EQ(p.Squares[56 + f].Colour, Side::White);
        EXPECT_EQ(p.Squares[8 + f].Piece, 'P');
        EXPECT_EQ(p.Squares[48 + f].Piece, 'P');
    }
    for (int s = 16; s < 48; ++s) EXPECT_EQ(p.Squares[s].Piece, ' ');
    // 16 pawn moves and 4 knight moves.
    EXPECT_EQ(list.count, 20);
}

// Code 1 copies buffer 2 to 1, -1 copies 1 to 2, 3 copies 1 to 3, and 0 and 2 do nothing. Buffer 2
// is altered before the undo and before the accept, since a copy between equal buffers would prove
// nothing.
TEST(PositionBuffersTest, CopyPositionCodes) {
    PositionBuffers buffers;
    SetInitialPosition(buffers);
    PositionRecord start = buffers[1];
    buffers[2].Squares[36] = {'P', Side::White};
    buffers[2].SideToMove = Side::Black;
    SetLastMove(buffers[2], "e4");

    CopyPosition(buffers, 2);                       // not a copy code: nothing changes
    CopyPosition(buffers, 0);
    EXPECT_EQ(buffers[1], start);
    EXPECT_NE(buffers[2], start);

    CopyPosition(buffers, -1);                      // undo: every field of buffer 2 restored
    EXPECT_EQ(buffers[2], start);

    buffers[2].SideToMove = Side::Black;
    CopyPosition(buffers, 1);                       // accept
    EXPECT_EQ(buffers[1].SideToMove, position::Side::Black);
    EXPECT_EQ(buffers[1], buffers[2]);

    CopyPosition(buffers, 3);                       // search copy
    EXPECT_EQ(buffers[3], buffers[1]);
}

TEST(SquareNames, SquareFromNameMessages) {
    constexpr int kNoSquare = -1;
    struct Case { std::string_view text; int square; std::string_view message; };
    // The last character is read as the rank and the first as the file, so the single letter e is
    // also taken as a rank and fails there.
    const Case cases[] = {
        {"e4", 36, ""},
        {"h1", 63, ""},
        {"a8", 0, ""},
        {"e44", 36, ""},                // only the first and last characters count
        {"E4", kNoSquare, kFileErrorMessage},
        {"i4", kNoSquare, kFileErrorMessage},
        {"e9", kNoSquare, kRankErrorMessage},
        {"e0", kNoSquare, kRankErrorMessage},
        {"e", kNoSquare, kRankErrorMessage},
        {"", kNoSquare, kRankErrorMessage},
        {"z9", kNoSquare, kRankErrorMessage},  // the rank is tested first
    };
    for (const Case& c : cases) {
        SquareLookup r = SquareFromName(c.text);
        EXPECT_EQ(r.ok(), c.square != kNoSquare) << c.text;
        // value_or turns a missing square into -1, so one comparison serves both found and refused
        // names.
        EXPECT_EQ(r.square.value_or(Square(kNoSquare)).Index(), c.square) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
    }
}

TEST(PieceGlyphTest, UsesTheDisplayTableInKingToPawnOrder) {
    const PieceDisplayTable letters{"K", "Q", "R", "B", "N", "P"};
    const PieceDisplayTable figurines{"\xE6", "\xE7", "\xE8", "\xE9", "\xEA", "\xEB"};
    const std::string kinds = "KQRBNP";
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(PieceGlyph(kinds[k], letters), letters[k]);
        EXPECT_EQ(PieceGlyph(kinds[k], figurines), figurines[k]);
    }
    // Characters outside the six capital letters, a lower-case k included, show as one space.
    for (char other : {' ', 'k', 'X', '\0'}) EXPECT_EQ(PieceGlyph(other, figurines), " ");
}

}  // namespace
}  // namespace position
