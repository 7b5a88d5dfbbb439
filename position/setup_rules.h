#pragma once
// The rules of a position built by hand: what the setup controls start from, whether the
// position can be played, which castling pairs still stand at home, and which en-passant
// square a position can hold.
#include <array>
#include <string>
#include <string_view>

#include "position/position_record.h"

namespace position {

// Leaving setup refuses a position the rules cannot work on.
inline constexpr std::string_view kKingCountMessage =
    "There must be exactly one White king and one Black king on the board.";

// What the setup controls show when setup begins: the side to move, the four castling rights
// (White king side, White queen side, Black king side, Black queen side) and the en-passant
// square and the move number of the position shown, so that leaving setup without a change
// keeps them.
struct SetupStart {
    bool whiteToMove = true;
    std::array<bool, 4> castling{};
    bool enPassant = false;
    std::string enPassantSquare;  // "e3" when enPassant, else empty
    MoveCounter moveNumber = 1;
    bool chess960 = false;  // castling follows the Chess960 rules
};
SetupStart SetupStartFrom(const PositionRecord& p);

// The halfmove clock of the position leaving setup: the clock of the position setup began from
// while every piece stands where it stood there; a board changed by hand has no moves behind
// it, so its clock starts at 0.
MoveCounter SetupHalfmoveClock(const PositionRecord& begun, const PositionRecord& built);

// Why the set-up position cannot be played, or empty when it can: not exactly one king of each
// colour, a pawn on the first or last rank, or the side not to move standing in check.
std::string SetupPositionProblem(const PositionRecord& p);

// Whether the king and the rook of castling right `box` (0..3, order above) are at home: in
// standard chess king on e1/e8 and rook in its corner; in a Chess960 position (p.Chess960)
// the king on its back rank with a rook on the box's side of it, the outermost one castling.
bool CastlingPairAtHome(const PositionRecord& p, int box);

// The caption of castling box `box`: the standard one, or in a Chess960 position with a rook
// to castle with, the rook's file ("White castles with the h-rook").
std::string CastlingBoxCaption(const PositionRecord& p, int box);

// The king squares of a position built by hand: for each colour the king on the highest
// square number; a colour without a king keeps the square it had.
void SetKingSquares(PositionRecord& p);

// Whether `square` (a valid square name) can be taken en passant with `sideToMove` to move:
// only the square a pawn of the other side has just skipped, on the third or sixth rank.
bool EnPassantRankFits(std::string_view square, Side sideToMove);

}  // namespace position
