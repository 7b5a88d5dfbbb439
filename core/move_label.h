#pragma once
// The move label beside the board: which side moves at the start of a game or line, else the
// last move with its number ("12. Nf3", "2... Qh4#"), written as the moves box writes it.
#include <string>

#include "position/position_record.h"

namespace core {

// The label for `current`; `atStart` when it is the first position of the game (no move led
// to it). The last move carries "+" or "#" when the side now to move is in check or mated,
// unless the stored move already has its sign (as a PGN file wrote it).
std::string MoveLabel(const position::PositionRecord& current, bool atStart);

}  // namespace core
