#pragma once
// Playing a move in the session: the trial protocol (tested on the current position, made on
// the work position, refused when the mover's king is left attacked), the promotion of a pawn
// that reaches the far rank, the move in SAN after its number in the move text (a move played
// at an earlier position replaces the rest of the line), the new position stored as the next
// ply of the active store (the analysis store while analysing), and the check, mate and
// stalemate evaluation. Windows call it and paint the outcome.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_state.h"
#include "pgn/tag_reader.h"
#include "position/position_record.h"

namespace core {

inline constexpr std::string_view kKingInCheckMessage = "Illegal move. The king is in check.";

enum class MoveStatus {
    Played,
    NotLegal,      // the piece cannot go there: `message` says why (empty when the click on
                   // the piece's own square put it down, or the piece picked up is gone)
    KingInCheck,   // the move would leave the king attacked: say kKingInCheckMessage
    NoPromotion,   // no promotion piece could be chosen (the program is closing)
    StoreFailed,   // the new position could not be stored: say `message`
};

struct MoveOutcome {
    MoveStatus status = MoveStatus::NotLegal;
    std::string message;    // why a move is refused (NotLegal: for the message line;
                            // KingInCheck, StoreFailed: for a box)
    std::string gameEnd;    // "Check!", "Mate!", "Stalemate" or empty, for the message line
    std::string movesText;  // the move text with the move appended (when Played)
    std::string legalMoves; // the legal moves of the new position, as listed text
    // The result when the move ends an entered game by mate or stalemate (an analysis leaves
    // the game's result alone).
    std::optional<pgn::ResultOption> result;
};

// Writes the chosen piece onto the far-rank pawn of buffer 2; false when no answer can come.
using PromotionChooser = std::function<bool(position::PositionBuffers&)>;

// Plays from -> to in the current position (buffer 1) of `state`, appending to `movesText`.
// Played at an earlier position than the last one, the move replaces the rest of the line:
// the text is cut where the move after the current position begins (see MoveTextCut).
// On Played buffer 1 is the new position, CurrentPly and LastPly are its ply, it is stored
// and LegalMovesText lists its moves; on any other status the state is as it was.
MoveOutcome PlayMove(AppState& state, position::Square from, position::Square to,
                     std::string_view movesText, const PromotionChooser& promote);

// Where the move text stops holding its first `moves` moves: the start of move `moves` + 1
// (at its number when it has one), so that comments after the moves kept stay; the text's
// length when it holds no more moves. Move numbers ("12." "12..."), comments in braces or
// after a semicolon, variations in parentheses and NAGs are not moves.
std::size_t MoveTextCut(std::string_view text, int moves);

// Appends a move to the move text: a blank when the text does not end in white space, the
// move number ("12. " for White, "12... " for Black when no move of the line comes before it,
// `firstOfLine`), then the SAN. `before` is the position before the move.
void AppendMoveText(std::string& text, const position::PositionRecord& before, bool firstOfLine,
                    std::string_view san);

}  // namespace core
