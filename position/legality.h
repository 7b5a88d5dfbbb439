#pragma once
// The two primitive rule tests every move rests on.
//
// TestMove decides whether the piece on `from` may go to `to` by the movement rules and
// classifies the move (its MoveCode, position/move.h); it ignores whose turn it is and whether the
// mover's own king is left attacked. IsSquareAttacked decides whether a square is attacked by the
// side opposite to `defendingColour`.
//
// Both are defined here, inline, because every generated candidate passes through them. They
// take Squares; the steps below them work on square numbers (Square::Index), the numbers the
// square tables and the record's squares are indexed by.
#include <algorithm>

#include "position/move.h"
#include "position/position_record.h"
#include "position/square_tables.h"

namespace position {

// The castling rights, as MoveCode::Castling and PositionRecord::CastlingRights number them.
constexpr int kWhiteKingSide = 0;
constexpr int kWhiteQueenSide = 1;
constexpr int kBlackKingSide = 2;
constexpr int kBlackQueenSide = 3;

namespace detail {

inline bool HoldsPiece(const SquareEntry& e) { return IsPieceLetter(e.Piece); }

inline bool HoldsColour(const SquareEntry& e, Side colour) {
    return HoldsPiece(e) && e.Colour == colour;
}

// Squares strictly between from and to along d must be empty; the to-square must be empty or
// hold a piece of the other colour.
inline bool WalkClear(const PositionRecord& p, int from, int to, int d, Side colour) {
    for (int s = from + d; s != to; s += d) {
        if (HoldsPiece(p.Squares[s])) return false;
    }
    const SquareEntry& target = p.Squares[to];
    return !HoldsPiece(target) || target.Colour == Opposite(colour);
}

inline bool EnPassantMatches(const PositionRecord& p, int to) {
    return p.EnPassantSquare[0] == tables::kSquareNames[to][0] &&
           p.EnPassantSquare[1] == tables::kSquareNames[to][1];
}

inline MoveCode TestPawn(const PositionRecord& p, int from, int to, Side colour) {
    const int d = colour == Side::White ? -1 : 1;
    const int file = from % 8;
    const int diff = to - from;
    if (diff == 8 * d)
        return HoldsPiece(p.Squares[to]) ? MoveCode::Illegal() : MoveCode::Ordinary();
    if (diff == 16 * d) {
        bool onHomeRow =
            colour == Side::White ? (from >= 48 && from <= 55) : (from >= 8 && from <= 15);
        if (onHomeRow && !HoldsPiece(p.Squares[from + 8 * d]) && !HoldsPiece(p.Squares[to]))
            return MoveCode::DoubleStep(Square((from + to) / 2));
        return MoveCode::Illegal();
    }
    bool diagonal = false;
    if (diff == 9 * d)
        diagonal = colour == Side::White ? file != 0 : file != 7;
    else if (diff == 7 * d)
        diagonal = colour == Side::White ? file != 7 : file != 0;
    if (!diagonal) return MoveCode::Illegal();
    if (HoldsColour(p.Squares[to], Opposite(colour))) return MoveCode::Ordinary();
    if (EnPassantMatches(p, to)) return MoveCode::EnPassant(Square(to - 8 * d));
    return MoveCode::Illegal();
}

inline MoveCode TestCastling(const PositionRecord& p, int from, int to, Side colour);
inline MoveCode TestChess960Castling(const PositionRecord& p, int from, int to, Side colour);

}  // namespace detail

bool IsSquareAttacked(const PositionRecord& p, Square square, Side defendingColour);

// Buffer-numbered form: IsSquareAttacked(buffers, 1 or 2, square, colour).
inline bool IsSquareAttacked(const PositionBuffers& buffers, int buffer, Square square,
                             Side defendingColour) {
    return IsSquareAttacked(buffers[buffer], square, defendingColour);
}

namespace detail {

// TestMove for a mover already known to be `Piece` (with `colour`), on squares known to be
// on the board and different. The legal-move enumeration calls this form directly, having
// looked at the piece once for all its candidates.
template <char Piece>
[[gnu::always_inline]] inline MoveCode TestMoveOf(const PositionRecord& p, int from, int to,
                                                  Side colour) {
    MoveCode result = MoveCode::Illegal();
    if constexpr (Piece == 'P') {
        result = TestPawn(p, from, to, colour);
        if (!result.IsLegal()) return MoveCode::Illegal();
    } else if constexpr (Piece == 'N') {
        if (!(tables::kPairs.steps[from][to] & tables::kKnightStep)) return MoveCode::Illegal();
    } else if constexpr (Piece == 'B' || Piece == 'R' || Piece == 'Q') {
        int d = Piece == 'B'   ? tables::kPairs.bishop[from][to]
                : Piece == 'R' ? tables::kPairs.rook[from][to]
                               : tables::kPairs.queen[from][to];
        if (d == 0 || !WalkClear(p, from, to, d, colour)) return MoveCode::Illegal();
    } else if constexpr (Piece == 'K') {
        if (p.Chess960) {
            // The king castles by moving onto its own rook; any other move is one step.
            const SquareEntry& target = p.Squares[to];
            if (target.Piece == 'R' && target.Colour == colour)
                return TestChess960Castling(p, from, to, colour);
            if (!(tables::kPairs.steps[from][to] & tables::kKingStep)) return MoveCode::Illegal();
        } else if (!(tables::kPairs.steps[from][to] & tables::kKingStep)) {
            result = TestCastling(p, from, to, colour);
            if (!result.IsLegal()) return MoveCode::Illegal();
        }
    } else {
        return MoveCode::Illegal();
    }
    // Whatever passed its piece's rule still fails on a square of the mover's own colour.
    if (HoldsColour(p.Squares[to], colour)) return MoveCode::Illegal();
    return result.IsLegal() ? result : MoveCode::Ordinary();
}

}  // namespace detail

[[gnu::always_inline]] inline MoveCode TestMove(const PositionRecord& p, Square fromSquare,
                                                Square toSquare) {
    const int from = fromSquare.Index(), to = toSquare.Index();
    if (from < 0 || from > 63 || to < 0 || to > 63 || from == to) return MoveCode::Illegal();
    const SquareEntry& mover = p.Squares[from];
    const Side colour = mover.Colour;
    switch (mover.Piece) {
        case 'P': return detail::TestMoveOf<'P'>(p, from, to, colour);
        case 'N': return detail::TestMoveOf<'N'>(p, from, to, colour);
        case 'B': return detail::TestMoveOf<'B'>(p, from, to, colour);
        case 'R': return detail::TestMoveOf<'R'>(p, from, to, colour);
        case 'Q': return detail::TestMoveOf<'Q'>(p, from, to, colour);
        case 'K': return detail::TestMoveOf<'K'>(p, from, to, colour);
        default:
            return MoveCode::Illegal();
    }
}

inline MoveCode TestMove(const PositionBuffers& buffers, Square from, Square to) {
    return TestMove(buffers[1], from, to);
}

namespace detail {

inline MoveCode TestCastling(const PositionRecord& p, int from, int to, Side colour) {
    auto empty = [&](Square s) { return !HoldsPiece(p.Squares[s.Index()]); };
    const Square king(from), target(to);
    Square crossed;
    int right = 0;
    if (king == kE1 && target == kG1 && colour == Side::White) {
        if (!empty(kF1) || !empty(kG1)) return MoveCode::Illegal();
        crossed = kF1, right = kWhiteKingSide;
    } else if (king == kE1 && target == kC1 && colour == Side::White) {
        if (!empty(kB1) || !empty(kC1) || !empty(kD1)) return MoveCode::Illegal();
        crossed = kD1, right = kWhiteQueenSide;
    } else if (king == kE8 && target == kG8 && colour == Side::Black) {
        if (!empty(kF8) || !empty(kG8)) return MoveCode::Illegal();
        crossed = kF8, right = kBlackKingSide;
    } else if (king == kE8 && target == kC8 && colour == Side::Black) {
        if (!empty(kB8) || !empty(kC8) || !empty(kD8)) return MoveCode::Illegal();
        crossed = kD8, right = kBlackQueenSide;
    } else {
        return MoveCode::Illegal();
    }
    if (p.CastlingRights[right] != -1) return MoveCode::Illegal();
    if (IsSquareAttacked(p, king, colour)) return MoveCode::Illegal();
    if (IsSquareAttacked(p, crossed, colour)) return MoveCode::Illegal();
    return MoveCode::Castling(right);
}

// Castling in a Chess960 position, the king on `from` moving onto its own rook on `to`. The
// rook must be the one a kept right names on that side of the king; king and rook end where
// they would in standard chess (g and f, or c and d); every square from the king's and the
// rook's start to their ends must be empty but for those two; and the king may be in check
// neither now nor on any square it passes. Its end square is left to KingSafeAfterMove,
// which sees the board with the rook moved.
inline MoveCode TestChess960Castling(const PositionRecord& p, int from, int to, Side colour) {
    const int base = (colour == Side::White ? kA1 : kA8).Index();
    if (from / 8 != base / 8 || to / 8 != base / 8) return MoveCode::Illegal();
    const bool kingSide = to > from;
    const int right = (colour == Side::White ? 0 : 2) + (kingSide ? 0 : 1);
    if (p.CastlingRights[right] != -1 || p.CastlingRookFiles[right] != to % 8)
        return MoveCode::Illegal();
    const int kingTo = base + (kingSide ? 6 : 2);
    const int rookTo = base + (kingSide ? 5 : 3);
    const int low = std::min(std::min(from, to), std::min(kingTo, rookTo));
    const int high = std::max(std::max(from, to), std::max(kingTo, rookTo));
    for (int s = low; s <= high; ++s)
        if (s != from && s != to && HoldsPiece(p.Squares[s])) return MoveCode::Illegal();
    if (IsSquareAttacked(p, Square(from), colour)) return MoveCode::Illegal();
    const int step = kingTo > from ? 1 : -1;
    for (int s = from + step; s != kingTo && from != kingTo; s += step)
        if (IsSquareAttacked(p, Square(s), colour)) return MoveCode::Illegal();
    return MoveCode::Castling(right);
}

// A ray of squares outward from the attacked square: true when the first piece met is an
// attacker of one of the two given kinds.
inline bool RayHits(const PositionRecord& p, const tables::Ray& ray, Side attacker, char kindA,
                    char kindB) {
    for (std::uint8_t s : ray) {
        const SquareEntry& e = p.Squares[s];
        if (!HoldsPiece(e)) continue;
        return e.Colour == attacker && (e.Piece == kindA || e.Piece == kindB);
    }
    return false;
}

}  // namespace detail

[[gnu::always_inline]] inline bool IsSquareAttacked(const PositionRecord& p, Square square,
                                                    Side defendingColour) {
    const int sq = square.Index();
    if (sq < 0 || sq > 63) return false;
    const Side attacker = Opposite(defendingColour);
    const auto& a = tables::kAttacks;
    const auto& pawnsFrom = attacker == Side::White ? a.whitePawnFrom[sq] : a.blackPawnFrom[sq];
    for (std::uint8_t s : pawnsFrom) {
        const SquareEntry& e = p.Squares[s];
        if (e.Piece == 'P' && e.Colour == attacker) return true;
    }
    for (std::uint8_t s : a.knightFrom[sq]) {
        const SquareEntry& e = p.Squares[s];
        if (e.Piece == 'N' && e.Colour == attacker) return true;
    }
    for (const tables::Ray& ray : a.diagonalRays[sq])
        if (detail::RayHits(p, ray, attacker, 'B', 'Q')) return true;
    for (const tables::Ray& ray : a.straightRays[sq])
        if (detail::RayHits(p, ray, attacker, 'R', 'Q')) return true;
    for (std::uint8_t s : a.kingFrom[sq]) {
        const SquareEntry& e = p.Squares[s];
        if (e.Piece == 'K' && e.Colour == attacker) return true;
    }
    return false;
}

}  // namespace position
