#pragma once
// The tree of a game's moves: the main line and every variation in parentheses, at any depth,
// read from the movetext by the movetext reader. Each move keeps its SAN as written, where it
// stands in the text, its annotations (NAGs and move marks) and every comment after it (a
// comment after a variation's ")" belongs to the move the variation hangs from); each
// variation knows the move it replaces. A NAG written before a line's first move, as in
// "($142 38... b5)", has no move before it and goes with the move it precedes. A move is
// stored as its two squares, so the tree stays small; the position of any move is made again
// from the start position on request.
//
// The main line of the tree is the line the replay stores: it stops where the replay stops
// (a move that cannot be played, or the result 0-1). A move that cannot be played inside a
// variation ends only that variation, which keeps the usual error text; what follows in it,
// nested variations included, is passed over up to its ")".
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "position/move.h"
#include "position/position_record.h"

namespace pgn {

struct TreeMove {
    int parent = -1;     // the move before this one (-1: the start position)
    int next = -1;       // the move after this one in the same line (-1: the line ends)
    int line = 0;        // the line this move belongs to (0 the main line)
    int ply = 0;         // the number of the position this move leads to (2 after the first)
    position::Move
        played;  // its squares, code and promotion piece; a null move's squares are off the board
    std::size_t sanPos = 0;   // 1-based position of the move's token in the movetext
    std::size_t textEnd = 0;  // 1-based position just past the token and its marks (+ # ! ?)
    std::string san;          // the token as written
    std::array<std::uint16_t, 4> nags{};  // its first annotations, 0 for none
    std::vector<std::size_t> comments;    // 1-based "{" of each comment after it, in text order
    int firstVariation = -1;  // the first line that replaces this move (-1: none)
};

struct TreeLine {
    int firstMove = -1;          // -1 while the line holds no move
    int replaces = -1;           // the move this variation replaces (-1 for the main line)
    int startParent = -1;        // the move before the line's first move (-1: the start)
    int depth = 0;               // 0 the main line, 1 a variation of it, ...
    int number = 1;              // 1-based among the variations of the same move
    int nextSibling = -1;        // the next variation of the same move
    std::vector<std::size_t> comments;  // 1-based "{" of each comment before its first move
    std::string error;           // why the line ends early, empty when it does not
};

class GameTree {
public:
    const position::PositionRecord& Start() const { return start_; }
    const std::vector<TreeMove>& Moves() const { return moves_; }
    const std::vector<TreeLine>& Lines() const { return lines_; }
    const TreeMove& Move(int m) const { return moves_[static_cast<std::size_t>(m)]; }
    const TreeLine& Line(int l) const { return lines_[static_cast<std::size_t>(l)]; }
    bool Empty() const { return moves_.empty(); }

    // The main-line move that leads to stored position `ply` (2..), -1 when there is none.
    int MainLineMove(int ply) const;
    // The move whose token covers 1-based text position `pos` (from its first character to
    // the blank after its marks), -1 when no move is there.
    int MoveAt(std::size_t pos) const;
    // The move after `m` in its line (from the start when m is -1), -1 at the line's end.
    int NextInLine(int m) const;
    // The variations that replace move `m`, in the order of the text.
    std::vector<int> VariationsOf(int m) const;
    // How many variations replace the same move as line `l`.
    int SiblingCount(int l) const;

    // The position after move `m` (the start position for -1), made again from the start.
    position::PositionRecord PositionAfter(int m) const;

    // Messages of the variations that end early, in the order of the text.
    std::vector<std::string> Errors() const;

    // Deepest nesting kept; deeper variations are passed over whole and say so.
    static constexpr int kMaxDepth = 64;

private:
    friend class GameTreeBuilder;
    position::PositionRecord start_{};
    std::vector<TreeMove> moves_;
    std::vector<TreeLine> lines_;
    std::vector<int> mainLine_;  // mainLine_[k] = the main-line move to position k + 2
    std::vector<std::string> errors_;
};

// Reads `movetext` into a tree from `start`, the game's start position.
GameTree ReadGameTree(std::string_view movetext, const position::PositionRecord& start);

// Sees each move as the reading adds it to the tree (its parent, line and text already set),
// with the position after it, which the reading has at hand: walking a tree this way costs
// one move's play per move, where PositionAfter for each would replay every line from the
// start.
using TreeMoveObserver =
    std::function<void(const GameTree& tree, int move, const position::PositionRecord& after)>;
GameTree ReadGameTree(std::string_view movetext, const position::PositionRecord& start,
                      const TreeMoveObserver& observer);

}  // namespace pgn
