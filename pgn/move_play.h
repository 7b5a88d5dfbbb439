#pragma once
// Plays one movetext token on buffer 1 by the trial protocol: every piece of the side to move
// that the token could mean is tried in square order (a8, b8, ..., h1), each trial is made in
// buffer 2 and refused when it leaves the mover's king attacked, and the first one accepted
// becomes buffer 1 with the token's first eight characters as its LastMove. The replay of the
// main line and the game tree of the variations play their moves through it alike.
#include <string>
#include <string_view>

#include "pgn/move_token.h"
#include "position/move.h"
#include "position/position_record.h"

namespace pgn {

struct TokenPlay {
    bool done = false;
    // The move that was made, with the piece a pawn became (promotion 0 when none).
    position::Move move = position::NullMove();
    // Set when the token's target is no square name: the message that says which part is wrong.
    std::string squareMessage;
};

// `move` is ParseMoveToken(token) of kind Move, CastleKingSide, CastleQueenSide or NullMove.
// A null move is always made: the other side is to move, no en-passant square stands, the
// halfmove clock counts on, and the move is position::NullMove().
TokenPlay PlayMoveToken(const MoveToken& move, std::string_view token,
                        position::PositionBuffers& buffers);

// Makes a move already known to be legal in buffer 1 (from PlayMoveToken on the same
// position), with `san` as its LastMove: the way back to a position without searching again.
void ReplayKnownMove(position::PositionBuffers& buffers, const position::Move& move,
                     std::string_view san);

}  // namespace pgn
