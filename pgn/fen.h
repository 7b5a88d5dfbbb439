#pragma once
// FEN text both ways: reading a FEN into a position record, and writing a position as FEN.
#include <string>
#include <string_view>

#include "pgn/fen_writer.h"
#include "position/position_record.h"

namespace pgn {

inline constexpr std::string_view kFenErrorMessage = "The FEN description in this game is erroneous";

struct FenReadResult {
    bool ok = false;
    std::string message;                // kFenErrorMessage when !ok
    std::string reason;                 // what is wrong, for the command-line tool
    position::PositionRecord position;  // the position read (on failure, as far as it got)
    int squaresDescribed = 0;           // how many squares the placement field covered
    int whiteKings = 0;                 // how many "K" and "k" the placement held
    int blackKings = 0;
};

// Reads a FEN text: placement, side to move, castling, en-passant square, halfmove clock and
// fullmove number, separated by single blanks. The result starts from `before`, so squares a
// short placement does not reach, and the colour of squares it empties, keep their contents.
// Fails when a field separator is missing, the placement runs past h1, holds a character that
// is not a piece letter, a digit 1..8 or "/", or a counter does not fit 32 bits.
FenReadResult ReadFen(std::string_view fen, const position::PositionRecord& before);

// Reads the FEN of a game's start position onto an empty board and holds it to what the rules
// can work on: the placement must be 8 ranks of 8 squares, the side w or b, and there must be
// exactly one king of each colour, and the side not to move must not be in check (otherwise
// the result fails with kFenErrorMessage). Castling rights whose king and rook are not on
// their squares are dropped, and so is an en-passant square that no pawn of the side not to
// move can just have skipped: it must lie on rank 6 with White to move (3 with Black), be
// empty, have that pawn in front of it and an empty square behind it.
FenReadResult ReadStartFen(std::string_view fen);

}  // namespace pgn
