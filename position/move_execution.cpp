/*
 * Tries a move in the work buffer and settles what a pawn on the far rank becomes. After TryMove
 * succeeds, buffer 2 is one move ahead of buffer 1. The promotion search relies on that gap:
 * buffer 1 still names the side that moved, and so the rank to scan, so promotion must come before
 * the move is accepted.
 */
#include "position/move_execution.h"

#include <cctype>

namespace position {

MoveCode TryMove(PositionBuffers& buffers, Square from, Square to) {
    const MoveCode code = TestMove(buffers[1], from, to);
    if (!code.IsLegal()) return MoveCode::Illegal();
    ApplyMove(buffers[1], buffers[2], from, to, code);
    if (!KingSafeAfterMove(buffers[2])) {
        CopyPosition(buffers, kCopyCurrentToWork);
        return MoveCode::Illegal();
    }
    return code;
}

std::optional<Square> FindPromotionSquare(const PositionBuffers& buffers) {
    int first = buffers[1].SideToMove == Side::White ? 0 : 56;
    for (int s = first; s < first + 8; ++s)
        if (buffers[2].Squares[s].Piece == 'P') return Square(s);
    return std::nullopt;
}

PromotionAnswer ReadPromotionAnswer(std::string_view answer) {
    if (answer.empty()) return {' ', std::string(kMustSelectPieceMessage)};
    // Only the first character counts, so "queen" gives 'Q'; the cast keeps toupper defined for
    // negative char values.
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(answer.front())));
    if (c == 'Q' || c == 'R' || c == 'B' || c == 'N') return {c, {}};
    return {' ', std::string(kMustSelectQRBNMessage)};
}

bool PromotePawn(PositionBuffers& buffers, const AskAnswer& ask, const ShowMessage& tell) {
    const std::optional<Square> square = FindPromotionSquare(buffers);
    if (!square) return false;
    for (;;) {
        std::optional<std::string> answer = ask(kPromotePrompt);
        // No answer ends the loop, while an empty one is refused and asked again.
        if (!answer) return false;
        PromotionAnswer read = ReadPromotionAnswer(*answer);
        if (read.accepted()) {
            buffers[2].Squares[square->Index()].Piece = read.piece;
            return true;
        }
        tell(read.message);
    }
}

}  // namespace position
