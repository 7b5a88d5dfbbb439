#pragma once
// Moves entered on the board: a click on a piece of the side to move picks it up, a click on
// a target square plays it through the trial protocol. A legal move is promoted when needed,
// written in SAN after its move number into txtMoves, stored as the next position of the
// active store (the analysis store while analysing) and followed by the check, mate and
// stalemate evaluation.
//
// The handler itself is MainWindow::OnSquareMouseDown (move_entry.cpp); the move is played
// by the session's PlayMove, which has no window in it.
#include <string>
#include <string_view>

#include "position/position_record.h"

namespace ui {

inline constexpr std::string_view kAnalyzeQuestion = "Do you want to analyze this position?";

// "It is not W's move!" or "It is not B's move!".
std::string NotYourMoveMessage(position::Side side);
// "Place " + the piece's display string + " where?".
std::string PlacePieceMessage(const std::string& pieceCaption);

}  // namespace ui
