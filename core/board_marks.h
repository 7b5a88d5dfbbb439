#pragma once
// What the board marks besides the pieces: the two squares of the move that led to the shown
// position, the king of the side to move when it is in check, and squares a game's comments
// colour. The window paints them in the highlight colours of the settings.
#include <optional>
#include <utility>
#include <vector>

#include "position/position_record.h"

namespace core {

// A square coloured by a comment's mark, in one of the marks' colours ('G', 'R', 'Y', 'B').
struct SquareMark {
    position::Square square;
    char colour = 'G';
    bool operator==(const SquareMark&) const = default;
};

// The from and to squares of a move.
using FromToSquares = std::pair<position::Square, position::Square>;

struct BoardMarks {
    std::optional<FromToSquares> lastMove;  // none: no last move to show (the start, a set-up board)
    std::vector<SquareMark> squares;
    bool operator==(const BoardMarks&) const = default;
};

// The square of the king of the side to move when it is attacked, else none.
std::optional<position::Square> CheckedKingSquare(const position::PositionRecord& p);

// The from and to squares of the move that turned `before` into `after`, found from the
// squares the side that moved left and reached (the king's two for castling); none when the
// two positions are not one move apart.
std::optional<FromToSquares> MovedSquares(const position::PositionRecord& before,
                                        const position::PositionRecord& after);

}  // namespace core
