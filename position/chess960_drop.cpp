#include "position/chess960_drop.h"

#include "position/move_execution.h"

namespace position {

namespace {

bool LegalMove(const PositionRecord& p, int from, int to) {
    const int code = TestMove(p, from, to);
    if (code == kIllegal) return false;
    PositionRecord work = p;
    ApplyMove(p, work, from, to, code);
    return KingSafeAfterMove(work);
}

}  // namespace

int Chess960KingDropTarget(const PositionRecord& p, int from, int to) {
    if (!p.Chess960 || from < 0 || from > 63 || to < 0 || to > 63 || from == to) return to;
    const SquareEntry& mover = p.Squares[from];
    if (mover.Piece != 'K') return to;
    const int first = mover.Colour == Side::White ? 0 : 2;
    const int base = mover.Colour == Side::White ? kA1 : kA8;
    for (int right = first; right < first + 2; ++right) {
        const bool kingSide = right == first;
        if (p.CastlingRights[right] != -1 || to != base + (kingSide ? 6 : 2)) continue;
        const int rookSquare = base + p.CastlingRookFiles[right];
        if (rookSquare != to && LegalMove(p, from, rookSquare) && !LegalMove(p, from, to))
            return rookSquare;
    }
    return to;
}

}  // namespace position
