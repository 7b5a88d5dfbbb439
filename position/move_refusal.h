#pragma once
// Why the movement rules refuse a move, worded for the message line: the player who picked up a
// piece and clicked a square it cannot reach learns what stood in the way.
#include <string>

#include "position/position_record.h"

namespace position {

// The reason TestMove refuses from -> to in `p` (the mover is the piece on `from`), as one
// short sentence. Meant for moves TestMove has refused; for any other it still names the
// piece ("Illegal move: a knight cannot move there.").
std::string MoveRefusalReason(const PositionRecord& p, Square from, Square to);

}  // namespace position
