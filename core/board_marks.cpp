/*
 * Works out board highlights purely from position records, without a move list. One function scans
 * for the king of the side to move and tests whether it is attacked; the other compares two
 * positions square by square to recover the move between them.
 */
#include "core/board_marks.h"

#include "position/legality.h"

namespace core {

std::optional<position::Square> CheckedKingSquare(const position::PositionRecord& p) {
    const position::Side colour =
        p.SideToMove == position::Side::White ? position::Side::White : position::Side::Black;
    // The king is looked up on the board: a position being set up keeps no king squares.
    for (int s = 0; s < 64; ++s) {
        const position::SquareEntry& e = p.Squares[s];
        // The first king of that colour decides the answer, attacked or not; the scan does not go
        // on to a second one.
        if (e.Piece == 'K' && e.Colour == colour)
            return position::IsSquareAttacked(p, position::Square(s), colour)
                       ? std::optional<position::Square>(position::Square(s))
                       : std::nullopt;
    }
    return std::nullopt;
}

std::optional<FromToSquares> MovedSquares(const position::PositionRecord& before,
                                        const position::PositionRecord& after) {
    // One move passes the turn, so an equal side to move rules out a single move.
    if (before.SideToMove == after.SideToMove) return std::nullopt;
    const position::Side mover =
        after.SideToMove == position::Side::White ? position::Side::Black : position::Side::White;
    const auto holdsMover = [mover](const position::SquareEntry& e) {
        return e.Piece != ' ' && e.Colour == mover;
    };
    std::vector<int> left, reached;
    for (int s = 0; s < 64; ++s) {
        const position::SquareEntry& b = before.Squares[s];
        const position::SquareEntry& a = after.Squares[s];
        if (b == a) continue;
        if (holdsMover(b) && !holdsMover(a)) left.push_back(s);
        // A capture counts here too, since the square changes from the opponent's piece to the
        // mover's. A pawn taken en passant leaves a square that enters neither list.
        if (holdsMover(a)) reached.push_back(s);
    }
    if (left.size() == 1 && reached.size() == 1)
        return FromToSquares{position::Square(left[0]), position::Square(reached[0])};
    // Castling: the king and a rook moved; the king's move is the one to show.
    int from = -1, to = -1;
    for (int s : left)
        if (before.Squares[s].Piece == 'K') from = s;
    for (int s : reached)
        if (after.Squares[s].Piece == 'K') to = s;
    // With e1 and h1 left and f1 and g1 reached, the kings found give e1 to g1.
    if (left.size() == 2 && reached.size() == 2 && from >= 0 && to >= 0)
        return FromToSquares{position::Square(from), position::Square(to)};
    return std::nullopt;
}

}  // namespace core
