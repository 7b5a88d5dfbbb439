#pragma once
// Standard Algebraic Notation for a move that has passed the trial protocol.
#include <string>

#include "position/position_record.h"

namespace position {

// The SAN of the move from `from` to `to`, read from the position before the move
// (`before`) and, for the promotion piece only, the position after it (`after`). Carries no
// check or mate sign; at most 7 characters.
std::string MoveToSan(const PositionRecord& before, const PositionRecord& after, Square from,
                      Square to);

inline std::string MoveToSan(const PositionBuffers& buffers, Square from, Square to) {
    return MoveToSan(buffers[1], buffers[2], from, to);
}

}  // namespace position
