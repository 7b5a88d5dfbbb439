// The rules of a position built by hand.
#include "position/setup_rules.h"

#include "position/castling_rooks.h"
#include "position/legality.h"

namespace position {
namespace {

struct CastlingPair {
    Square king, rook;
    Side colour;
};
// Indexed by castling box, so the rows must keep the order of the castling rights.
constexpr CastlingPair kCastlingPairs[4] = {
    {kE1, kH1, Side::White},
    {kE1, kA1, Side::White},
    {kE8, kH8, Side::Black},
    {kE8, kA8, Side::Black},
};

bool Holds(const PositionRecord& p, Square s, char piece, Side colour) {
    return p.Squares[s.Index()].Piece == piece && p.Squares[s.Index()].Colour == colour;
}

}  // namespace

SetupStart SetupStartFrom(const PositionRecord& p) {
    SetupStart s;
    s.whiteToMove = p.SideToMove != Side::Black;
    for (int b = 0; b < 4; ++b) s.castling[b] = p.CastlingRights[b] != 0;
    const std::string square{p.EnPassantSquare[0], p.EnPassantSquare[1]};
    // The stored square is kept only on the rank that fits the side to move: e3 passes with Black
    // to move, but with White to move it is dropped and enPassant stays false.
    if (SquareFromName(square).ok() && EnPassantRankFits(square, p.SideToMove)) {
        s.enPassant = true;
        s.enPassantSquare = square;
    }
    s.moveNumber = p.FullmoveNumber;
    s.chess960 = p.Chess960;
    return s;
}

// Only the 64 squares are compared, so changing just the side to move or the castling rights keeps
// the clock.
MoveCounter SetupHalfmoveClock(const PositionRecord& begun, const PositionRecord& built) {
    for (int s = 0; s < 64; ++s) {
        const SquareEntry& a = begun.Squares[s];
        const SquareEntry& b = built.Squares[s];
        // An empty square's colour means nothing.
        const bool same = IsPieceLetter(a.Piece) ? a == b : !IsPieceLetter(b.Piece);
        if (!same) return 0;
    }
    return begun.HalfmoveClock;
}

std::string SetupPositionProblem(const PositionRecord& p) {
    int kings[2] = {0, 0};
    for (int s = 0; s < 64; ++s) {
        const SquareEntry& e = p.Squares[s];
        if (e.Piece == 'K') ++kings[SideIndex(e.Colour)];
    }
    // This comes before the check test below, which needs the waiting side to have a king.
    if (kings[0] != 1 || kings[1] != 1) return std::string(kKingCountMessage);
    for (int s = 0; s < 64; ++s) {
        const bool edgeRank = s < 8 || s >= 56;
        if (edgeRank && p.Squares[s].Piece == 'P')
            return "The pawn on " + Square(s).Name() + " cannot stand on the first or last rank.";
    }
    // The side that is not to move must not be in check: its king could be taken.
    const bool whiteToMove = p.SideToMove == Side::White;
    const Side waiting = whiteToMove ? Side::Black : Side::White;
    // Read from the stored table, not searched for on the board, so SetKingSquares must have run
    // after the last change to the kings; a stale entry would test the wrong square.
    const Square king = p.KingSquares[SideIndex(waiting)];
    if (IsSquareAttacked(p, king, waiting)) {
        return whiteToMove ? "The Black king is in check, but it is White's move."
                           : "The White king is in check, but it is Black's move.";
    }
    return {};
}

bool CastlingPairAtHome(const PositionRecord& p, int box) {
    if (p.Chess960) return OutermostCastlingRookFile(p, box) >= 0;
    const CastlingPair& c = kCastlingPairs[box];
    return Holds(p, c.king, 'K', c.colour) && Holds(p, c.rook, 'R', c.colour);
}

std::string CastlingBoxCaption(const PositionRecord& p, int box) {
    static constexpr std::string_view kStandard[4] = {
        "White can castle king's side", "White can castle queen's side",
        "Black can castle king's side", "Black can castle queen's side"};
    // A negative file stands for standard chess as well as for a Chess960 box without a rook, and
    // both get the standard caption. Box 3 with file 1 gives "Black castles with the b-rook".
    const int file = p.Chess960 ? OutermostCastlingRookFile(p, box) : -1;
    if (file < 0) return std::string(kStandard[box]);
    return std::string(box < 2 ? "White" : "Black") + " castles with the " +
           static_cast<char>('a' + file) + "-rook";
}

void SetKingSquares(PositionRecord& p) {
    for (int s = 0; s < 64; ++s) {
        const SquareEntry& e = p.Squares[s];
        // The scan runs upwards and a later king overwrites an earlier one: White kings on e8 (4)
        // and e1 (60) leave e1.
        if (e.Piece == 'K') p.KingSquares[SideIndex(e.Colour)] = Square(s);
    }
}

bool EnPassantRankFits(std::string_view square, Side sideToMove) {
    // Any other square would make a diagonal pawn step remove a piece that is not a pawn
    // passed by.
    const char skippedRank = sideToMove == Side::White ? '6' : '3';
    // The length is tested first so that square[1] is within the text. The file is not looked at.
    return square.size() == 2 && square[1] == skippedRank;
}

}  // namespace position
