#pragma once
// What the king of the side to move is exposed to, found once per position so that most
// candidate moves need no king-safety test after they are made.
//
// A move that is neither a king move nor en passant changes two squares: the from-square
// empties and the to-square holds the mover. Filling or recolouring the to-square can only
// block or remove attackers, so such a move can expose the king only through the square it
// leaves: when the king is already attacked, or when the mover is the first piece on a ray
// from the king and an enemy rider of that ray stands next on it (the mover is pinned). Every
// other move by a piece of the side to move leaves the king exactly as safe as it was, which
// is what KingSafeAfterMove would answer after making it.
#include <cstdint>

#include "position/legality.h"
#include "position/piece_targets.h"

namespace position {

struct KingExposure {
    // False when the position does not say plainly whose king is tested (a side to move
    // other than 'W' or 'B', or a king square off the board): every move is then tested.
    bool known = false;
    bool inCheck = false;
    SquareMask pinned = 0;  // bit s: the piece on square s is pinned against its king

    // True when a legal-by-movement move from `from` with MoveCode `code` by a piece other
    // than the king must still be made and tested; king moves are always tested.
    bool NeedsTest(int from, MoveCode code) const {
        return !known || inCheck || code.IsEnPassant() || ((pinned >> from) & 1u);
    }
};

namespace detail {

// Marks the first piece on ray K from the king when it is of the king's colour and the piece
// behind it is an enemy rider that moves along the ray (`rider` or the queen).
template <int K>
[[gnu::always_inline]] inline void MarkPin(const PositionRecord& p, const BoardMasks& m, int king,
                                           char rider, SquareMask& pinned) {
    const auto& rays = tables::kRayMasks.ray[K];
    SquareMask onRay = rays[king] & m.occupied;
    if (!onRay) return;
    const int first = NearestOnRay<K>(onRay);
    if (!(m.own & Bit(first))) return;
    SquareMask behind = rays[first] & m.occupied;
    if (!behind) return;
    const int second = NearestOnRay<K>(behind);
    if (!(m.enemy & Bit(second))) return;
    const char piece = p.Squares[second].Piece;
    if (piece == rider || piece == 'Q') pinned |= Bit(first);
}

}  // namespace detail

// `masks` are those of the side to move (MakeBoardMasks).
inline KingExposure FindKingExposure(const PositionRecord& p, const BoardMasks& masks) {
    KingExposure x;
    if (p.SideToMove != Side::White && p.SideToMove != Side::Black) return x;
    const Side colour = p.SideToMove == Side::White ? Side::White : Side::Black;
    const Square kingSquare = p.KingSquares[SideIndex(colour)];
    if (!kingSquare.OnBoard()) return x;
    const int king = kingSquare.Index();
    x.known = true;
    x.inCheck = IsSquareAttacked(p, kingSquare, colour);
    if (x.inCheck) return x;
    using detail::MarkPin;
    MarkPin<0>(p, masks, king, 'B', x.pinned);
    MarkPin<1>(p, masks, king, 'B', x.pinned);
    MarkPin<2>(p, masks, king, 'B', x.pinned);
    MarkPin<3>(p, masks, king, 'B', x.pinned);
    MarkPin<4>(p, masks, king, 'R', x.pinned);
    MarkPin<5>(p, masks, king, 'R', x.pinned);
    MarkPin<6>(p, masks, king, 'R', x.pinned);
    MarkPin<7>(p, masks, king, 'R', x.pinned);
    return x;
}

}  // namespace position
