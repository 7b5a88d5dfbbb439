#pragma once
// One chess position as a fixed 236-byte record, the three in-memory position buffers, the
// reading of square names with the messages it shows, and piece display strings.
//
// The tables of the record are indexed by square number (position/square.h): 0 = a8, 63 = h1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "position/side.h"
#include "position/square.h"

namespace position {

// The squares castling and the castling rights name.
constexpr Square kA8{0}, kB8{1}, kC8{2}, kD8{3}, kE8{4}, kF8{5}, kG8{6}, kH8{7};
constexpr Square kA1{56}, kB1{57}, kC1{58}, kD1{59}, kE1{60}, kF1{61}, kG1{62}, kH1{63};

// The halfmove clock and the move number: wide enough that no game a file can hold makes them
// wrap (each half-move takes at least a byte of the file).
using MoveCounter = std::int64_t;

struct SquareEntry {
    char Piece = ' ';            // 'P','N','B','R','Q','K' or ' ' (always upper case)
    Side Colour = Side::Black;   // meaningless on an empty square
    bool operator==(const SquareEntry&) const = default;
};

// The in-memory form of a position. Its bytes on disk are produced only by
// EncodePositionRecord, never by copying this struct.
struct PositionRecord {
    std::array<SquareEntry, 64> Squares{};
    Side SideToMove = Side::White;
    std::array<char, 2> EnPassantSquare{'-', ' '};  // e.g. "e3", or "- " when none
    // [0] White O-O, [1] White O-O-O, [2] Black O-O, [3] Black O-O-O; -1 kept, 0 lost.
    std::array<std::int16_t, 4> CastlingRights{};
    MoveCounter HalfmoveClock = 0;
    MoveCounter FullmoveNumber = 1;
    std::array<Square, 2> KingSquares{kE1, kE8};  // by SideIndex: White's king, Black's
    std::array<char, 8> LastMove{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};  // SAN, blank-padded
    // The file (0 = a) of the rook each right castles with, in the order of CastlingRights.
    // Standard chess keeps h, a, h, a; a Chess960 position names its rooks' start files.
    std::array<std::int8_t, 4> CastlingRookFiles{7, 0, 7, 0};
    // Castling follows the Chess960 rules: the king castles with the rook of CastlingRookFiles
    // from wherever both stand, the move written from the king's square to its rook's.
    bool Chess960 = false;
    // A Chess960 position's FEN names every castling rook by its file (HAha) rather than by
    // K and Q where those suffice, as the file it came from did.
    bool ShredderFen = false;

    bool operator==(const PositionRecord&) const = default;
};

// Byte layout of the record in the position stores: little-endian signed integers (16 bits,
// the two move counters 64 bits), blank-padded text, no gaps.
namespace record_layout {
constexpr std::size_t kSquares = 0;  // 64 entries of 3 bytes: Piece, Colour (1 White, 0 Black)
constexpr std::size_t kSquareEntrySize = 3;
constexpr std::size_t kSideToMove = 192;  // the side's letter, 'W' or 'B'
constexpr std::size_t kEnPassantSquare = 193;
constexpr std::size_t kCastlingRights = 195;
constexpr std::size_t kHalfmoveClock = 203;
constexpr std::size_t kFullmoveNumber = 211;
constexpr std::size_t kKingSquares = 219;
constexpr std::size_t kLastMove = 223;
constexpr std::size_t kCastlingRookFiles = 231;  // four bytes, one file each
constexpr std::size_t kVariantFlags = 235;       // bit 0 Chess960, bit 1 ShredderFen
constexpr std::size_t kEnd = kVariantFlags + 1;
}  // namespace record_layout

constexpr std::size_t kPositionRecordSize = 236;
static_assert(record_layout::kSquares + 64 * record_layout::kSquareEntrySize ==
                  record_layout::kSideToMove,
              "square entries must end where SideToMove starts");
static_assert(record_layout::kFullmoveNumber - record_layout::kHalfmoveClock == sizeof(MoveCounter) &&
                  record_layout::kKingSquares - record_layout::kFullmoveNumber == sizeof(MoveCounter),
              "each move counter takes its full width");
static_assert(record_layout::kEnd == kPositionRecordSize, "the position record is 236 bytes");

using PositionBytes = std::array<std::uint8_t, kPositionRecordSize>;

void EncodePositionRecord(const PositionRecord& record, std::span<std::uint8_t, kPositionRecordSize> out);
PositionBytes EncodePositionRecord(const PositionRecord& record);
PositionRecord DecodePositionRecord(std::span<const std::uint8_t, kPositionRecordSize> bytes);

// The three position buffers, numbered as the program refers to them:
// 1 the current position, 2 the work position for trial moves, 3 the search position.
struct PositionBuffers {
    std::array<PositionRecord, 3> records{};

    PositionRecord& operator[](int number) { return records[number - 1]; }
    const PositionRecord& operator[](int number) const { return records[number - 1]; }
    PositionRecord& Current() { return records[0]; }
    PositionRecord& Work() { return records[1]; }
    PositionRecord& Search() { return records[2]; }
    const PositionRecord& Current() const { return records[0]; }
    const PositionRecord& Work() const { return records[1]; }
    const PositionRecord& Search() const { return records[2]; }
};

// Copy codes: -1 buffer 1 onto buffer 2 (also undoes a trial move), 1 buffer 2 onto buffer 1
// (accepts it), 3 buffer 1 onto buffer 3. Any other code changes nothing.
constexpr int kCopyCurrentToWork = -1;
constexpr int kCopyWorkToCurrent = 1;
constexpr int kCopyCurrentToSearch = 3;
void CopyPosition(PositionBuffers& buffers, int code);

// The standard starting position, written into buffers 1 and 2. (The legal-move listing
// that follows it is run by the caller through SetInitialPositionAndList in legal_moves.h.)
void WriteInitialPosition(PositionRecord& record);

// The square a text names, as Square::FromName reads it. On failure there is no square and
// message holds the text to show: the rank is checked first.
struct SquareLookup {
    std::optional<Square> square;
    std::string message;
    bool ok() const { return square.has_value(); }
};
SquareLookup SquareFromName(std::string_view text);

inline constexpr std::string_view kRankErrorMessage = "Error designating rank of square";
inline constexpr std::string_view kFileErrorMessage = "Error designating file of square";

// What the board shows for each piece kind, in the order King, Queen, Rook, Bishop, Knight,
// Pawn: either the letters themselves or the figurine glyphs.
using PieceDisplayTable = std::array<std::string, 6>;

// The display string of a piece letter; any other letter (the blank included) gives " ".
std::string PieceGlyph(char pieceLetter, const PieceDisplayTable& pieceDisplay);

// True when the letter is one of the six piece letters.
constexpr bool IsPieceLetter(char c) {
    // One bit per letter from 'B': B, K, N, P, Q and R are bits 0, 9, 12, 14, 15 and 16.
    const unsigned offset = static_cast<unsigned>(static_cast<unsigned char>(c)) - 'B';
    return offset < 17 && ((0x1D201u >> offset) & 1u);
}

// The record's LastMove as text without its padding, and the setter that pads it.
std::string LastMoveText(const PositionRecord& record);
void SetLastMove(PositionRecord& record, std::string_view san);

// The EnPassantSquare field as text without its padding ("e3" or "-").
std::string EnPassantText(const PositionRecord& record);

}  // namespace position
