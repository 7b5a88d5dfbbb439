#pragma once
// Playing a move in the session: the trial protocol (tested on the current position, made on
// the work position, refused when the mover's king is left attacked), the promotion of a pawn
// that reaches the far rank, the move in SAN after its number in the move text, the new
// position stored as the next ply of the active store (the analysis store while analysing),
// and the check, mate and stalemate evaluation. Windows call it and paint the outcome.
#include <functional>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "position/position_record.h"

namespace core {

inline constexpr std::string_view kKingInCheckMessage = "Illegal move. The king is in check.";

enum class MoveStatus {
    Played,
    NotLegal,      // the piece cannot go there (or is gone): the pick-up ends without a word
    KingInCheck,   // the move would leave the king attacked: say kKingInCheckMessage
    NoPromotion,   // no promotion piece could be chosen (the program is closing)
    StoreFailed,   // the new position could not be stored: say `message`
};

struct MoveOutcome {
    MoveStatus status = MoveStatus::NotLegal;
    std::string message;    // a message for a box (KingInCheck, StoreFailed)
    std::string gameEnd;    // "Check!", "Mate!", "Stalemate" or empty, for the message line
    std::string movesText;  // the move text with the move appended (when Played)
    std::string legalMoves; // the legal moves of the new position, as listed text
};

// Writes the chosen piece onto the far-rank pawn of buffer 2; false when no answer can come.
using PromotionChooser = std::function<bool(position::PositionBuffers&)>;

// Plays from -> to in the current position (buffer 1) of `state`, appending to `movesText`.
// On Played buffer 1 is the new position, CurrentPly and LastPly are its ply, it is stored
// and LegalMovesText lists its moves; on any other status the state is as it was.
MoveOutcome PlayMove(AppState& state, int from, int to, std::string_view movesText,
                     const PromotionChooser& promote);

// Appends a move to the move text: a blank when the text does not end in one, a line break
// when the move is played from an earlier position than the last one (currentPly != lastPly),
// the move number ("12. " for White, "12... " for Black when it opens the text or a new
// line), then the SAN. `before` is the position before the move.
void AppendMoveText(std::string& text, const position::PositionRecord& before, int currentPly,
                    int lastPly, std::string_view san);

}  // namespace core
