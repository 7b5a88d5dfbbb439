#pragma once
// Counting the leaves of the legal-move tree (perft), the standard check of a move generator.
// Candidates are generated as the legal-move listing generates them and each passes the
// trial-move protocol; a move onto the far rank by a pawn counts once per promotion piece
// (queen, rook, bishop, knight).
#include <cstdint>
#include <string>
#include <vector>

#include "position/position_record.h"

namespace position {

constexpr int kMaxPerftDepth = 16;

// Leaf count of the tree of the given depth from `start` (depth 0 counts 1).
std::uint64_t Perft(const PositionRecord& start, int depth);

// The count below each legal first move, in listing order; a promotion appears once per
// piece, written as from-square, to-square and the lower-case piece letter (e7e8q).
struct PerftDivision {
    std::string move;     // e2e4, e7e8q
    std::uint64_t nodes = 0;
};
std::vector<PerftDivision> PerftDivide(const PositionRecord& start, int depth);

}  // namespace position
