// The move label: the last move of the position with its number and its check or mate sign.
#include "core/move_label.h"

#include "position/legal_moves.h"

namespace core {

std::string MoveLabel(const position::PositionRecord& current, bool atStart) {
    if (atStart) return current.SideToMove == position::Side::White ? "White moves" : "Black moves";
    std::string move = position::LastMoveText(current);
    if (move.find_first_of("+#") == std::string::npos) {
        // The stored move has no sign: it comes from the position the move led to.
        position::PositionBuffers buffers;
        buffers[1] = current;
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        const position::GameEnd end = position::CheckGameEnd(buffers);
        if (end.sideToMoveInCheck) move += end.legalMoves.count == 0 ? "#" : "+";
    }
    // White to move means Black made the last move, in the move before this one.
    if (current.SideToMove == position::Side::White)
        return std::to_string(current.FullmoveNumber - 1) + "... " + move;
    return std::to_string(current.FullmoveNumber) + ". " + move;
}

}  // namespace core
