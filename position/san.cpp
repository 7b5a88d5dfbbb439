#include "position/san.h"

#include "position/legality.h"

namespace position {

std::string MoveToSan(const PositionRecord& before, const PositionRecord& after, int from, int to) {
    if (from < 0 || from > 63 || to < 0 || to > 63) return {};
    const SquareEntry& mover = before.Squares[from];
    const char piece = mover.Piece;
    if (piece == 'K' && before.Chess960) {
        // A Chess960 castling is the king's move onto its own rook.
        const SquareEntry& target = before.Squares[to];
        if (target.Piece == 'R' && target.Colour == mover.Colour)
            return to > from ? "O-O" : "O-O-O";
    } else if (piece == 'K') {
        if ((from == kE1 && to == kG1) || (from == kE8 && to == kG8)) return "O-O";
        if ((from == kE1 && to == kC1) || (from == kE8 && to == kC8)) return "O-O-O";
    }
    const char fromFile = static_cast<char>('a' + from % 8);
    const char fromRank = static_cast<char>('0' + 8 - from / 8);

    std::string san;
    if (piece != 'P') san += piece;

    if (piece == 'N' || piece == 'B' || piece == 'R' || piece == 'Q') {
        std::string qualifier;
        bool hasFile = false, hasRank = false;
        for (int g = 0; g < 64 && qualifier.size() < 2; ++g) {
            if (g == from) continue;
            const SquareEntry& other = before.Squares[g];
            if (other.Piece != piece || other.Colour != mover.Colour) continue;
            if (TestMove(before, g, to) != kOrdinaryMove) continue;
            if (g % 8 != from % 8) {
                if (!hasFile) qualifier.insert(qualifier.begin(), fromFile), hasFile = true;
            } else if (!hasRank) {
                qualifier += fromRank, hasRank = true;
            }
        }
        san += qualifier;
    }

    if (before.Squares[to].Piece != ' ') {
        if (piece == 'P') san += fromFile;
        san += 'x';
    } else if (piece == 'P' && from % 8 != to % 8) {
        san += fromFile;
        san += 'x';
    }

    san += SquareName(to);

    if (piece == 'P' && ((mover.Colour == Side::White && to <= 7) || (mover.Colour == Side::Black && to >= 56))) {
        san += '=';
        san += after.Squares[to].Piece;
    }
    return san;
}

}  // namespace position
