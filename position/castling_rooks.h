#pragma once
// Where a castling right's king and rook stand: the king of the right's colour on its back
// rank, and the outermost rook of that colour on the right's side of it (the rook that X-FEN's
// K and Q and a Chess960 start position's rights name).
#include "position/position_record.h"

namespace position {

// The file of the king of castling right `right`'s colour (0, 1 White, 2, 3 Black) when it
// stands on its back rank, else -1.
int CastlingKingFile(const PositionRecord& p, int right);

// The file of the outermost rook of the right's colour on its back rank, on the king's side
// of the right (towards h for 0 and 2, towards a for 1 and 3), or -1 when there is none.
int OutermostCastlingRookFile(const PositionRecord& p, int right);

// Whether the king and the rook that right `right` names stand where castling needs them: in
// a standard position king on e1/e8 and rook in its corner; in a Chess960 position the king on
// its back rank and the rook of CastlingRookFiles on the right's side of it.
bool CastlingRookInPlace(const PositionRecord& p, int right);

// Gives a Chess960 position's rights the files of their outermost rooks (the standard ones
// where there is no such rook).
void SetOutermostCastlingRookFiles(PositionRecord& p);

}  // namespace position
