#pragma once
// Castling by hand in a Chess960 position. The king castles by moving onto its own rook; a
// king dropped on the square castling would take it to castles too, when that castling is
// legal and the king cannot simply step there.
#include "position/position_record.h"

namespace position {

// The to-square the move of the piece on `from` dropped on `to` is played with: the castling
// rook's square when `p` is a Chess960 position, the mover its king, `to` the king's end
// square of a castling (g or c on its back rank) that is legal, and no legal king step goes to
// `to`; otherwise `to` itself.
Square Chess960KingDropTarget(const PositionRecord& p, Square from, Square to);

}  // namespace position
