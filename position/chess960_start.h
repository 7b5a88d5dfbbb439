#pragma once
// The 960 start positions of Chess960, by their standard numbers 0..959 (518 is the standard
// start position).
#include <random>

#include "position/position_record.h"

namespace position {

constexpr int kChess960Positions = 960;
constexpr int kStandardStartNumber = 518;

// Writes start position `number` (0..959) into `record` as a Chess960 position: the back
// ranks in that arrangement, pawns in front, White to move, all four rights with the rooks'
// files. Returns false, changing nothing, for a number out of range.
bool WriteChess960StartPosition(PositionRecord& record, int number);

// The arrangement of the back rank of start position `number`, "BBQNNRKR" style; empty for
// a number out of range.
std::string Chess960BackRank(int number);

// A start position number drawn evenly from 0..959.
int RandomChess960Number(std::mt19937& generator);

}  // namespace position
