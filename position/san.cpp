/*
 * Builds the text of one move by appending its parts in order: piece letter, qualifier, capture
 * sign, target square and promotion piece. Castling returns before any of this. The qualifier
 * comes from running the move test for the other pieces of the same kind and colour, so a rival
 * that cannot make the move adds nothing.
 */
#include "position/san.h"

#include "position/legality.h"

namespace position {

std::string MoveToSan(const PositionRecord& before, const PositionRecord& after, Square fromSquare,
                      Square toSquare) {
    if (!fromSquare.OnBoard() || !toSquare.OnBoard()) return {};
    const int from = fromSquare.Index(), to = toSquare.Index();
    const SquareEntry& mover = before.Squares[from];
    const char piece = mover.Piece;
    if (piece == 'K' && before.Chess960) {
        // A Chess960 castling is the king's move onto its own rook.
        const SquareEntry& target = before.Squares[to];
        // Indices rise from file a to file h, so a king on f1 (61) taking its rook on h1 (63)
        // gives O-O, and on b1 (57) O-O-O.
        if (target.Piece == 'R' && target.Colour == mover.Colour)
            return to > from ? "O-O" : "O-O-O";
    } else if (piece == 'K') {
        if ((fromSquare == kE1 && toSquare == kG1) || (fromSquare == kE8 && toSquare == kG8))
            return "O-O";
        if ((fromSquare == kE1 && toSquare == kC1) || (fromSquare == kE8 && toSquare == kC8))
            return "O-O-O";
    }
    const char fromFile = fromSquare.FileLetter();
    const char fromRank = fromSquare.RankDigit();

    std::string san;
    if (piece != 'P') san += piece;

    if (piece == 'N' || piece == 'B' || piece == 'R' || piece == 'Q') {
        std::string qualifier;
        bool hasFile = false, hasRank = false;
        for (int g = 0; g < 64 && qualifier.size() < 2; ++g) {
            if (g == from) continue;
            const SquareEntry& other = before.Squares[g];
            if (other.Piece != piece || other.Colour != mover.Colour) continue;
            if (!TestMove(before, Square(g), toSquare).IsOrdinary()) continue;
            if (g % 8 != from % 8) {
                // Inserting at the front keeps file before rank whichever rival is found first.
                // Rooks on a1 and a5 share a file, so a1 to a3 gives R1a3.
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
        // A pawn that changes file onto an empty square is capturing en passant.
        san += fromFile;
        san += 'x';
    }

    san += toSquare.Name();

    if (piece == 'P' &&
        ((mover.Colour == Side::White && to <= 7) || (mover.Colour == Side::Black && to >= 56))) {
        san += '=';
        san += after.Squares[to].Piece;
    }
    return san;
}

}  // namespace position
