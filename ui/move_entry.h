#pragma once
// Moves entered on the board: a click on a piece of the side to move picks it up, a click on
// a target square plays it through the trial protocol. A legal move is promoted when needed,
// written in SAN after its move number into txtMoves, stored as the next position of the
// active store (the analysis store while analysing) and followed by the check, mate and
// stalemate evaluation.
//
// The handler itself is MainWindow::OnSquareMouseDown (move_entry.cpp); the text building
// below has no window in it, so it is tested alone.
#include <string>
#include <string_view>

#include "position/position_record.h"

namespace ui {

inline constexpr std::string_view kAnalyzeQuestion = "Do you want to analyze this position?";
inline constexpr std::string_view kKingInCheckMessage = "Illegal move. The king is in check.";

// "It is not W's move!" or "It is not B's move!".
std::string NotYourMoveMessage(char side);
// "Place " + the piece's display string + " where?".
std::string PlacePieceMessage(const std::string& pieceCaption);

// Appends a move to the movetext typed on the board: a blank when the text does not end in
// one, a line break when the move is played from an earlier position than the last one
// (currentPly != lastPly), the move number ("12. " for White, "12... " for Black when it
// opens the text or a new line), then the SAN. `before` is the position before the move.
void AppendMoveText(std::string& text, const position::PositionRecord& before, int currentPly,
                    int lastPly, std::string_view san);

}  // namespace ui
