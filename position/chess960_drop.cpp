/*
 * Turns a king's drop on a castling end square into the move onto its own rook, trying both moves
 * in full on copies of the position. A drop that fails a condition keeps its square.
 */
#include "position/chess960_drop.h"

#include "position/move_execution.h"

namespace position {

namespace {

bool LegalMove(const PositionRecord& p, Square from, Square to) {
    const MoveCode code = TestMove(p, from, to);
    if (!code.IsLegal()) return false;
    PositionRecord work = p;
    ApplyMove(p, work, from, to, code);
    return KingSafeAfterMove(work);
}

}  // namespace

Square Chess960KingDropTarget(const PositionRecord& p, Square from, Square to) {
    if (!p.Chess960 || !from.OnBoard() || !to.OnBoard() || from == to) return to;
    const SquareEntry& mover = p.Squares[from.Index()];
    if (mover.Piece != 'K') return to;
    const int first = mover.Colour == Side::White ? 0 : 2;
    const int base = (mover.Colour == Side::White ? kA1 : kA8).Index();
    for (int right = first; right < first + 2; ++right) {
        const bool kingSide = right == first;
        if (p.CastlingRights[right] != -1 || to != Square(base + (kingSide ? 6 : 2))) continue;
        const Square rookSquare(base + p.CastlingRookFiles[right]);
        // A rook already on the end square needs no redirect. With king f1 and rook h1, a drop on
        // g1 stays a plain step whenever that step is legal.
        if (rookSquare != to && LegalMove(p, from, rookSquare) && !LegalMove(p, from, to))
            return rookSquare;
    }
    return to;
}

}  // namespace position
