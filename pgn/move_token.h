#pragma once
// What one movetext token asks for, read from its characters alone (no position needed):
// a number to skip, a castling, the end of the game, a null move, or a move with its piece, target and
// whatever origin file or rank the token names.
#include <string_view>

namespace pgn {

// NullMove: "--" or "Z0", a move that passes the turn to the other side.
enum class TokenKind { Skip, CastleKingSide, CastleQueenSide, EndOfGame, NullMove, Move };

struct MoveToken {
    TokenKind kind = TokenKind::Skip;
    char piece = 'P';               // K, Q, R, B, N, or P when the token names no piece
    char promotion = 0;             // the promotion letter as written; 0 when none is given
    std::string_view targetText;    // the last two characters left after the promotion is cut
    int originFile = -99;           // 0..7 when the token names the origin's file, else -99
    int originRow = -99;            // 0..7 (0 = rank 8) when it names the origin's rank
};

// The number formed by the token's leading characters (an optional sign and digits); 0 when
// there are none. Move numbers and results other than 0-1 give a value that is not 0.
long LeadingNumber(std::string_view token);

MoveToken ParseMoveToken(std::string_view token);

}  // namespace pgn
