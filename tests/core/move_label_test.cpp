// The move label beside the board: the side to move at the start, else the last move with its
// number and its check or mate sign.
#include "core/move_label.h"

#include <gtest/gtest.h>

#include <string>

#include "pgn/fen.h"

namespace core {
namespace {

TEST(MoveLabel, TheLastMoveWithItsNumberAndSign) {
    struct Case {
        const char* fen;
        const char* lastMove;
        bool atStart;
        std::string label;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", true, "White moves"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 12", "", true, "Black moves"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "e4", false, "1. e4"},
        // Fool's mate: Black's move before White's second turn ends the game.
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "Qh4", false,
         "2... Qh4#"},
        {"rnbqkbnr/ppp1pppp/8/1B1p4/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 2", "Bb5", false,
         "2. Bb5+"},
        {"7k/5Q2/8/8/8/8/8/K7 b - - 0 1", "Qf7", false, "1. Qf7"},  // stalemate: no sign
        // A move read from a file keeps the sign the file gave it.
        {"rnbqkbnr/ppp1pppp/8/1B1p4/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 2", "Bb5+", false,
         "2. Bb5+"},
    };
    for (const Case& c : cases) {
        const pgn::FenReadResult r = pgn::ReadFen(c.fen, position::PositionRecord{});
        ASSERT_TRUE(r.ok) << c.fen;
        position::PositionRecord p = r.position;
        position::SetLastMove(p, c.lastMove);
        EXPECT_EQ(MoveLabel(p, c.atStart), c.label) << c.fen;
    }
}

}  // namespace
}  // namespace core
