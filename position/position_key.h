#pragma once
// A 64-bit key for a chess position, the same however the position was reached, and a second,
// independent 32-bit check word. Two positions are the same for the key when they have the
// same pieces on the same squares, the same side to move, the same castling rights and the
// same en-passant capture available; the move counters and the last move do not count.
//
// The key is a Zobrist hash (one random word per piece on a square and per state flag, xored
// together). The check word is made from other random words, so a pair of different positions
// that share a key still differ in the check word but for one chance in 2^32: a store that
// keeps both can tell a collision from a match instead of merging two positions.
#include <cstdint>

#include "position/position_record.h"

namespace position {

struct PositionKey {
    std::uint64_t key = 0;
    std::uint32_t check = 0;
    bool operator==(const PositionKey&) const = default;
};

// The en-passant square counts only when a pawn of the side to move stands beside the pawn
// that has just moved two squares, so a double step that allows no capture changes nothing.
PositionKey KeyOfPosition(const PositionRecord& record);

}  // namespace position
