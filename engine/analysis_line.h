#pragma once
// The position an engine is given and the best line it returns, both judged by the
// program's own rules: whether a position may be sent at all, and the engine's moves in
// coordinate form turned into SAN with move numbers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "position/position_record.h"

namespace engine {

// Succeeds when the position can be analysed, otherwise fails with why not. A board without
// exactly one king of each colour, more men than a side starts with (16, 8 of them pawns), a
// pawn on the first or last rank, or the side not to move in check is
// not a position an engine can be trusted with; a position without legal moves has nothing
// to analyse ("Checkmate" or "Stalemate").
platform::Status CheckAnalysable(const position::PositionRecord& p);

// The engine's moves from `start`, in SAN with check and mate signs, each White move (and
// a first Black move) with its move number: {"12. Nf3", "Nc6", "13. Bb5+"}, or
// {"12... Nc6", "13. Bb5"} when Black moves first. Stops before the first move that is not
// legal in the position it reaches.
std::vector<std::string> LineToSan(const position::PositionRecord& start,
                                   const std::vector<std::string>& uciMoves);

// The move in coordinate form ("e2e4", "e7e8q", "e1g1" for castling; in a Chess960 position
// castling is the king's square and its rook's, "b1a1") that leads from `before` to `after` by
// the rules, or nothing when no legal move does.
std::optional<std::string> UciMoveBetween(const position::PositionRecord& before,
                                          const position::PositionRecord& after);

// What the engine is given for the last of `line`, a run of positions each one legal move
// after the one before: the FEN of the first and the moves from it, so that the engine knows
// which positions have occurred. Where two positions are not linked by a move, or the first
// could not be analysed, only the last one, as FEN without moves. `line` must not be empty.
struct EnginePosition {
    std::string fen;
    std::vector<std::string> moves;
    bool chess960 = false;  // a Chess960 position: its castlings are sent as king takes rook
};
EnginePosition EnginePositionOf(const std::vector<position::PositionRecord>& line);

// The words joined by blanks, as many whole words as fit in `width` columns.
std::string FitWords(const std::vector<std::string>& words, int width);

}  // namespace engine
