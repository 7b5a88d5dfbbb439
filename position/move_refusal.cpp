// Wording why a move is refused: the same tests as TestMove, asked one at a time so that the
// first one failing names the reason.
#include "position/move_refusal.h"

#include <algorithm>

#include "position/legality.h"
#include "position/square_tables.h"

namespace position {
namespace {

const char* PieceName(char piece) {
    switch (piece) {
        case 'K': return "king";
        case 'Q': return "queen";
        case 'R': return "rook";
        case 'B': return "bishop";
        case 'N': return "knight";
        default: return "pawn";
    }
}

std::string CannotMoveThere(char piece) {
    return std::string("Illegal move: a ") + PieceName(piece) + " cannot move there.";
}

constexpr const char* kBlocked = "Illegal move: the way is blocked.";

bool Empty(const PositionRecord& p, int s) { return !IsPieceLetter(p.Squares[s].Piece); }

// Looks at the squares strictly between the two ends. Repeated steps of d must land exactly on
// `to`, because that is the only end of the loop apart from meeting a piece.
bool Between(const PositionRecord& p, int from, int to, int d) {
    for (int s = from + d; s != to; s += d)
        if (!Empty(p, s)) return false;
    return true;
}

// The king's two-square step from its home square along its home rank.
std::string CastlingReason(const PositionRecord& p, int from, int to, Side colour) {
    struct Castling {
        Square king, to, rook, crossed;
        int right;
    };
    const Castling sides[4] = {{kE1, kG1, kH1, kF1, 0},
                               {kE1, kC1, kA1, kD1, 1},
                               {kE8, kG8, kH8, kF8, 2},
                               {kE8, kC8, kA8, kD8, 3}};
    for (const Castling& s : sides) {
        if (s.king != Square(from) || s.to != Square(to) ||
            (s.right < 2) != (colour == Side::White))
            continue;
        // The right is asked about before the squares between, the reverse of TestCastling, so a
        // lost right is named even when the way is blocked too.
        if (p.CastlingRights[s.right] != -1)
            return "Illegal move: castling on that side is no longer allowed.";
        const int d = s.rook > s.king ? 1 : -1;
        // Walking as far as the rook covers the b-file on the queen side: from e1 (60) to a1 (56)
        // with d = -1 it looks at 59, 58 and 57.
        if (!Between(p, s.king.Index(), s.rook.Index(), d)) return kBlocked;
        if (IsSquareAttacked(p, s.king, colour))
            return "Illegal move: a king in check cannot castle.";
        if (IsSquareAttacked(p, s.crossed, colour))
            return "Illegal move: the king cannot castle across an attacked square.";
        // None of these tests failed, so the caller falls back to its general wording. The king's
        // end square is not tested here.
        return {};
    }
    return CannotMoveThere('K');
}

// A Chess960 castling: the king moved onto its own rook, or dropped on the square the castling
// would take it to. Empty when `to` is neither for the mover's rights, or nothing forbids it.
std::string Chess960CastlingReason(const PositionRecord& p, int from, int to, Side colour) {
    const int first = colour == Side::White ? 0 : 2;
    const int base = (colour == Side::White ? kA1 : kA8).Index();
    for (int right = first; right < first + 2; ++right) {
        const bool kingSide = right == first;
        const int rook = base + p.CastlingRookFiles[right];
        const int kingTo = base + (kingSide ? 6 : 2), rookTo = base + (kingSide ? 5 : 3);
        const SquareEntry& r = p.Squares[rook];
        const bool ownRook = r.Piece == 'R' && r.Colour == colour;
        // The kept right alone is not enough: its rook must still stand on the recorded file, with
        // the king on its home rank and on the proper side of that rook.
        const bool held = p.CastlingRights[right] == -1 && ownRook && from / 8 == base / 8 &&
                          (kingSide ? rook > from : rook < from);
        // Onto the square castling ends on, only a right still held makes it a castling.
        if (!(to == rook && ownRook) && !(to == kingTo && held)) continue;
        // Only a king dropped onto its own rook gets here without a held right, since the other
        // way past the test above requires one.
        if (!held) return "Illegal move: castling on that side is no longer allowed.";
        // The span takes in both starts and both ends. With the king on b1 (57) and its rook on a1
        // (56), the ends are 58 and 59, so 56..59 is scanned and c1 and d1 must be empty.
        const int low = std::min(std::min(from, rook), std::min(kingTo, rookTo));
        const int high = std::max(std::max(from, rook), std::max(kingTo, rookTo));
        for (int s = low; s <= high; ++s)
            if (s != from && s != rook && !Empty(p, s)) return kBlocked;
        if (IsSquareAttacked(p, Square(from), colour))
            return "Illegal move: a king in check cannot castle.";
        // The direction comes from the king's end square, not from the rook: a king on b1 castling
        // with the a1 rook steps right to c1. A king already on its end square must skip the loop,
        // or s would move away from kingTo and never meet it.
        const int step = kingTo > from ? 1 : -1;
        for (int s = from + step; from != kingTo && s != kingTo; s += step)
            if (IsSquareAttacked(p, Square(s), colour))
                return "Illegal move: the king cannot castle across an attacked square.";
        return {};
    }
    return {};
}

std::string PawnReason(const PositionRecord& p, int from, int to, Side colour) {
    // Here d is a whole rank in square numbers, not the bare sign TestPawn uses.
    const int d = colour == Side::White ? -8 : 8;
    const bool homeRow = colour == Side::White ? from / 8 == 6 : from / 8 == 1;
    // An empty result means that this rule was not broken; the caller then supplies the wording.
    if (to == from + d) return Empty(p, to) ? std::string() : kBlocked;
    if (to == from + 2 * d && homeRow)
        return Empty(p, from + d) && Empty(p, to) ? std::string() : kBlocked;
    // Rank and file are compared separately so that a step cannot wrap round the board's edge.
    // White's e5 (28) to d6 (19) goes from row 3 to row 2 with a file step of -1, so it counts as
    // diagonal.
    const int fileStep = to % 8 - from % 8;
    if (to / 8 == from / 8 + d / 8 && (fileStep == 1 || fileStep == -1))
        return "Illegal move: a pawn moves diagonally only to capture.";
    return CannotMoveThere('P');
}

}  // namespace

// Asks the special cases first and the piece's own rule last, and always returns some text, even
// if no test finds a fault. Both squares must be on the board, since they index the arrays
// unchecked.
std::string MoveRefusalReason(const PositionRecord& p, Square fromSquare, Square toSquare) {
    const int from = fromSquare.Index(), to = toSquare.Index();
    const SquareEntry& mover = p.Squares[from];
    const Side colour = mover.Colour;
    const SquareEntry& target = p.Squares[to];
    // This has to precede the own-piece test: a Chess960 king castles by moving onto its own rook,
    // which would otherwise be worded as capturing its own side.
    if (p.Chess960 && mover.Piece == 'K') {
        const std::string castling = Chess960CastlingReason(p, from, to, colour);
        if (!castling.empty()) return castling;
    }
    if (IsPieceLetter(target.Piece) && target.Colour == colour)
        return "Illegal move: a piece cannot capture one of its own side.";

    std::string reason;
    switch (mover.Piece) {
        case 'P':
            reason = PawnReason(p, from, to, colour);
            break;
        case 'K':
            // A Chess960 king castles onto its rook (worded above), never by two steps.
            if (!(tables::kPairs.steps[from][to] & tables::kKingStep))
                reason = p.Chess960 ? CannotMoveThere('K') : CastlingReason(p, from, to, colour);
            break;
        case 'N':
            if (!(tables::kPairs.steps[from][to] & tables::kKnightStep)) reason = CannotMoveThere('N');
            break;
        // Bishop, rook and queen share this branch. The table gives the step along the line
        // joining the squares, or 0 when the piece has no such line, so 0 must be ruled out before
        // Between walks with it.
        default: {
            const int d = mover.Piece == 'B'   ? tables::kPairs.bishop[from][to]
                          : mover.Piece == 'R' ? tables::kPairs.rook[from][to]
                                               : tables::kPairs.queen[from][to];
            if (d == 0)
                reason = CannotMoveThere(mover.Piece);
            else if (!Between(p, from, to, d))
                reason = kBlocked;
        }
    }
    return reason.empty() ? CannotMoveThere(mover.Piece) : reason;
}

}  // namespace position
