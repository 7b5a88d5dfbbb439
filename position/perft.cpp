#include "position/perft.h"

#include <array>

#include "position/legal_moves.h"

namespace position {

namespace {

constexpr char kPromotionPieces[4] = {'Q', 'R', 'B', 'N'};

bool IsPromotion(const PositionRecord& work, Square to) {
    const SquareEntry& e = work.Squares[to.Index()];
    return e.Piece == 'P' && ((e.Colour == Side::White && to.Rank() == 8) ||
                              (e.Colour == Side::Black && to.Rank() == 1));
}

// One record per ply: level[i] is the current position at ply i and level[i + 1] its work
// position, so accepting a move for the next ply needs no copy at all.
using Levels = std::array<PositionRecord, kMaxPerftDepth + 2>;

std::uint64_t CountLeaves(Levels& levels, int ply, int depth) {
    const PositionRecord& current = levels[ply];
    PositionRecord& work = levels[ply + 1];
    work = current;
    std::uint64_t nodes = 0;
    if (depth == 1) {
        // The last ply is counted without making the moves whose legality needs no test.
        return static_cast<std::uint64_t>(CountLegalMoves(current, work));
    }
    ForEachLegalMove(current, work, [&](const Move& m, PositionRecord& after) {
        if (IsPromotion(after, m.to)) {
            for (char piece : kPromotionPieces) {
                after.Squares[m.to.Index()].Piece = piece;
                nodes += CountLeaves(levels, ply + 1, depth - 1);
            }
        } else {
            nodes += CountLeaves(levels, ply + 1, depth - 1);
        }
    });
    return nodes;
}

}  // namespace

std::uint64_t Perft(const PositionRecord& start, int depth) {
    if (depth <= 0) return 1;
    if (depth > kMaxPerftDepth) depth = kMaxPerftDepth;
    Levels levels;
    levels[0] = start;
    return CountLeaves(levels, 0, depth);
}

std::vector<PerftDivision> PerftDivide(const PositionRecord& start, int depth) {
    std::vector<PerftDivision> out;
    if (depth <= 0) return out;
    if (depth > kMaxPerftDepth) depth = kMaxPerftDepth;
    Levels levels;
    levels[0] = start;
    levels[1] = start;
    ForEachLegalMove(levels[0], levels[1], [&](const Move& m, PositionRecord& after) {
        std::string move = m.from.Name() + m.to.Name();
        auto count = [&] { return depth == 1 ? 1 : CountLeaves(levels, 1, depth - 1); };
        if (IsPromotion(after, m.to)) {
            for (char piece : kPromotionPieces) {
                after.Squares[m.to.Index()].Piece = piece;
                out.push_back({move + static_cast<char>(piece - 'A' + 'a'), count()});
            }
        } else {
            out.push_back({move, count()});
        }
    });
    return out;
}

}  // namespace position
