#include "pgn/fen_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "pgn/castling_field.h"

namespace pgn {
namespace {

// The FEN letter of a square entry, by its Piece byte: White's upper case, every other
// colour's lower case; 0 for a byte that is no piece letter (the square counts as empty).
struct PieceLetters {
    std::array<char, 256> white{};
    std::array<char, 256> other{};
};

constexpr PieceLetters BuildPieceLetters() {
    PieceLetters t{};
    for (char c : {'P', 'N', 'B', 'R', 'Q', 'K'}) {
        t.white[static_cast<unsigned char>(c)] = c;
        t.other[static_cast<unsigned char>(c)] = static_cast<char>(c - 'A' + 'a');
    }
    return t;
}

constexpr PieceLetters kPieceLetters = BuildPieceLetters();

// A side-to-move letter in lower case, as the FEN writes it; other bytes stay as they are.
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char* WriteCounter(position::MoveCounter value, char* out) {
    return std::to_chars(out, out + kCounterLength, value).ptr;
}

// One row of the placement, without its slash; returns the end.
char* WriteRow(const position::SquareEntry* squares, char* p) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
        const position::SquareEntry& e = squares[file];
        const auto& letters =
            e.Colour == position::Side::White ? kPieceLetters.white : kPieceLetters.other;
        const char letter = letters[static_cast<unsigned char>(e.Piece)];
        if (letter == 0) {
            ++empty;
            continue;
        }
        if (empty > 0) *p++ = static_cast<char>('0' + empty), empty = 0;
        *p++ = letter;
    }
    if (empty > 0) *p++ = static_cast<char>('0' + empty);
    return p;
}

// The five fields after the placement, from the blank before the side to move on.
char* WriteOtherFields(const position::PositionRecord& record, char* p) {
    *p++ = ' ';
    *p++ = LowerAscii(position::SideLetter(record.SideToMove));
    *p++ = ' ';
    p = WriteCastlingField(record, p);
    *p++ = ' ';
    // The en-passant field without its blank padding.
    int epLength = 2;
    while (epLength > 0 && record.EnPassantSquare[epLength - 1] == ' ') --epLength;
    for (int i = 0; i < epLength; ++i) *p++ = record.EnPassantSquare[i];
    *p++ = ' ';
    p = WriteCounter(record.HalfmoveClock, p);
    *p++ = ' ';
    return WriteCounter(record.FullmoveNumber, p);
}

}  // namespace

std::size_t WriteFen(const position::PositionRecord& record, int full, char* out) {
    char* p = out;
    for (int row = 0; row < 8; ++row) {
        if (row > 0) *p++ = '/';
        p = WriteRow(&record.Squares[row * 8], p);
    }
    if (full == 1) p = WriteOtherFields(record, p);
    return static_cast<std::size_t>(p - out);
}

static_assert(std::has_unique_object_representations_v<position::SquareEntry>,
              "rows of square entries are compared as bytes");

std::size_t FenWriter::Write(const position::PositionRecord& record, int full, char* out) {
    char* p = out;
    for (int row = 0; row < 8; ++row) {
        if (row > 0) *p++ = '/';
        Row& cached = rows_[row];
        const position::SquareEntry* squares = &record.Squares[row * 8];
        // Compared as bytes: a square entry is its piece byte and its side byte, no padding.
        if (!cached.valid || std::memcmp(squares, cached.squares.data(), sizeof cached.squares) != 0) {
            std::memcpy(cached.squares.data(), squares, sizeof cached.squares);
            cached.length = static_cast<std::uint8_t>(WriteRow(squares, cached.text.data()) - cached.text.data());
            cached.valid = true;
        }
        // All eight bytes at once; only the row's length counts.
        std::memcpy(p, cached.text.data(), 8);
        p += cached.length;
    }
    if (full == 1) p = WriteOtherFields(record, p);
    return static_cast<std::size_t>(p - out);
}

std::string PositionToFen(const position::PositionRecord& record, int full) {
    char text[kMaxFenLength];
    return std::string(text, WriteFen(record, full, text));
}

}  // namespace pgn
