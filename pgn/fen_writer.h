#pragma once
// Writing a position as FEN text. The writer fills a caller's fixed buffer from tables, so
// the replay output and every export can write one FEN per position without building a
// string a character at a time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "position/position_record.h"

namespace pgn {

// Room for the longest FEN a record can give: 64 squares and 7 slashes, then the side,
// four castling letters, two en-passant characters, the two counters of up to 20 characters
// (a sign and 19 digits) and the five blanks between the fields.
inline constexpr std::size_t kCounterLength = 20;
inline constexpr std::size_t kMaxFenLength = 71 + 1 + 1 + 1 + 4 + 1 + 2 + 1 + kCounterLength + 1 + kCounterLength;

// Writes the FEN of `record` into `out` (at least kMaxFenLength bytes, not terminated) and
// returns its length: all six fields when full is 1, otherwise only the placement.
std::size_t WriteFen(const position::PositionRecord& record, int full, char* out);

// The same, for a caller that writes the positions of a game one after the other: a move
// changes few rows, so the text of each row is kept with its squares and reused while they
// stay the same.
class FenWriter {
public:
    std::size_t Write(const position::PositionRecord& record, int full, char* out);

private:
    struct Row {
        std::array<position::SquareEntry, 8> squares{};
        std::array<char, 8> text{};
        std::uint8_t length = 0;
        bool valid = false;
    };
    std::array<Row, 8> rows_{};
};

// The same text as a string.
std::string PositionToFen(const position::PositionRecord& record, int full);

}  // namespace pgn
