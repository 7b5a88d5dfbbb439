#pragma once
// The promotion prompt of a move entered on the board: asks in an input box which piece the
// pawn on the far rank becomes, and insists (with a message box) until the answer is Q, R, B
// or N. Called after a move has been accepted on buffers 1 and 2 and before buffer 2 is
// copied back.
#include "position/position_record.h"

namespace ui {

// Writes the chosen piece onto the far-rank pawn of buffer 2. Returns true when a piece was
// written; false when no pawn stands there (nothing is asked) or when the program is closing
// and no answer can come (buffer 2 is then left as it was).
bool PromotePawnByPrompt(position::PositionBuffers& buffers);

}  // namespace ui
