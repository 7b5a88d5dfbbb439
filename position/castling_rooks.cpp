/*
 * Finds where the king and rook of a castling right stand by reading the board itself. The right's
 * number gives both colour and wing, and the rook search depends on the king's file, so a king off
 * its back rank yields no rook either.
 */
#include "position/castling_rooks.h"

namespace position {

namespace {

constexpr int kStandardRookFiles[4] = {7, 0, 7, 0};

int BaseOf(int right) {
    return (right < 2 ? kA1 : kA8).Index();
}
Side ColourOf(int right) {
    return right < 2 ? Side::White : Side::Black;
}
bool KingSide(int right) {
    return right % 2 == 0;
}

bool HoldsRook(const PositionRecord& p, int square, Side colour) {
    return p.Squares[square].Piece == 'R' && p.Squares[square].Colour == colour;
}

}  // namespace

int CastlingKingFile(const PositionRecord& p, int right) {
    const Square kingSquare = p.KingSquares[SideIndex(ColourOf(right))];
    const int king = kingSquare.Index();
    if (!kingSquare.OnBoard() || king / 8 != BaseOf(right) / 8) return -1;
    const SquareEntry& e = p.Squares[king];
    if (e.Piece != 'K' || e.Colour != ColourOf(right)) return -1;
    return king % 8;
}

int OutermostCastlingRookFile(const PositionRecord& p, int right) {
    const int kingFile = CastlingKingFile(p, right);
    if (kingFile < 0) return -1;
    const int base = BaseOf(right);
    if (KingSide(right)) {
        // Scanning from the corner inward makes the first hit the outermost: with the king on e1
        // and rooks on f1 and h1, the result is 7.
        for (int f = 7; f > kingFile; --f)
            if (HoldsRook(p, base + f, ColourOf(right))) return f;
    } else {
        for (int f = 0; f < kingFile; ++f)
            if (HoldsRook(p, base + f, ColourOf(right))) return f;
    }
    return -1;
}

bool CastlingRookInPlace(const PositionRecord& p, int right) {
    const int file = p.CastlingRookFiles[right];
    // The range test has to precede HoldsRook, which indexes the board unchecked: file -1 from a1
    // would read h2, and from a8 would fall before the array.
    if (file < 0 || file > 7 || !HoldsRook(p, BaseOf(right) + file, ColourOf(right))) return false;
    const int kingFile = CastlingKingFile(p, right);
    if (!p.Chess960) return kingFile == 4 && file == kStandardRookFiles[right];
    return kingFile >= 0 && (KingSide(right) ? file > kingFile : file < kingFile);
}

void SetOutermostCastlingRookFiles(PositionRecord& p) {
    for (int right = 0; right < 4; ++right) {
        const int file = OutermostCastlingRookFile(p, right);
        // A stored file is no proof of a rook, since the standard file fills in when none is
        // found.
        p.CastlingRookFiles[right] =
            static_cast<std::int8_t>(file >= 0 ? file : kStandardRookFiles[right]);
    }
}

}  // namespace position
