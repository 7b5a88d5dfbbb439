#pragma once
// What the board marks besides the pieces: the two squares of the move that led to the shown
// position, the king of the side to move when it is in check, and squares a game's comments
// colour. The window paints them in the highlight colours of the settings.
#include <utility>
#include <vector>

#include "position/position_record.h"

namespace core {

// A square coloured by a comment's mark, in one of the marks' colours ('G', 'R', 'Y', 'B').
struct SquareMark {
    int square = 0;
    char colour = 'G';
    bool operator==(const SquareMark&) const = default;
};

struct BoardMarks {
    int lastFrom = -1;  // -1: no last move to show (the start position, a set-up board)
    int lastTo = -1;
    std::vector<SquareMark> squares;
    bool operator==(const BoardMarks&) const = default;
};

// The square of the king of the side to move when it is attacked, else -1.
int CheckedKingSquare(const position::PositionRecord& p);

// The from and to squares of the move that turned `before` into `after`, found from the
// squares the side that moved left and reached (the king's two for castling); {-1, -1} when
// the two positions are not one move apart.
std::pair<int, int> MovedSquares(const position::PositionRecord& before,
                                 const position::PositionRecord& after);

}  // namespace core
