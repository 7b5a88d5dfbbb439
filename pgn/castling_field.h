#pragma once
// The castling field of a FEN in its three forms: standard (KQkq), X-FEN (K and Q for the
// outermost rook on each side of the king, the rook's file letter when another rook of that
// colour stands further out) and Shredder-FEN (the file letter of every castling rook, HAha).
#include <string>
#include <string_view>

#include "position/position_record.h"

namespace pgn {

// Sets the rights, their rook files, Chess960 and ShredderFen of `p` from a castling field,
// the placement already read into `p` (its kings in KingSquares). A K or Q names the
// outermost rook of that colour on its side of the king on the back rank; a file letter
// (A..H for White, a..h for Black) names a rook by its file, on the side of the king it
// stands. The position becomes a Chess960 one when the field uses a file letter or names a
// rook or king off its standard square; it keeps Chess960 when `p` already had it. A right
// whose rook cannot be found keeps the standard file and is left to the caller to drop.
void ReadCastlingField(std::string_view field, position::PositionRecord& p);

// The castling field of `p` as a FEN writes it: "-" without rights; KQkq letters for a
// standard position; X-FEN or Shredder-FEN for a Chess960 one, as ShredderFen says. At most
// four characters, written at `out`; returns the end.
char* WriteCastlingField(const position::PositionRecord& p, char* out);

}  // namespace pgn
