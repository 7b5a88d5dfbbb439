// The squares a move leaves and reaches, found from the positions before and after it, and the
// king in check.
#include "core/board_marks.h"

#include <gtest/gtest.h>

#include "pgn/fen.h"
#include "pgn/game_loader.h"

namespace core {
namespace {

position::PositionRecord Fen(const std::string& fen) {
    const pgn::FenReadResult r = pgn::ReadFen(fen, pgn::EmptyBoard());
    EXPECT_TRUE(r.ok) << fen;
    return r.position;
}

position::Square Sq(const char* name) {
    return *position::Square::FromName(name);
}

TEST(BoardMarksTest, TheMovedSquaresOfEachKindOfMove) {
    const struct {
        const char* name;
        const char* before;
        const char* after;
        const char* from;
        const char* to;
    } cases[] = {
        {"a pawn's double step", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e2", "e4"},
        {"a capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "4k3/8/8/3P4/8/8/8/4K3 b - - 0 1", "e4",
         "d5"},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1", "e5",
         "d6"},
        {"castling shows the king's move", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
         "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 1 2", "e8", "c8"},
        {"a promotion with capture", "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1",
         "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1", "a7", "b8"},
    };
    for (const auto& c : cases) {
        const std::optional<FromToSquares> moved = MovedSquares(Fen(c.before), Fen(c.after));
        ASSERT_TRUE(moved.has_value()) << c.name;
        EXPECT_EQ(moved->first, Sq(c.from)) << c.name;
        EXPECT_EQ(moved->second, Sq(c.to)) << c.name;
    }
    // Positions that are not one move apart give no squares.
    const auto start = Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_FALSE(MovedSquares(start, start).has_value());
    EXPECT_FALSE(
        MovedSquares(start, Fen("rnbqkbnr/pppppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 1"))
            .has_value());
}

TEST(BoardMarksTest, TheKingInCheckIsTheSideToMoves) {
    EXPECT_EQ(CheckedKingSquare(Fen("rnbqkbnr/ppppp2p/5p2/6pQ/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 3")),
              Sq("e8"));
    EXPECT_EQ(CheckedKingSquare(Fen("4k3/8/8/8/8/8/8/r3K3 w - - 0 1")), Sq("e1"));
    // The king of the side not to move may stand attacked in a set-up board: not marked.
    EXPECT_EQ(CheckedKingSquare(Fen("4k3/8/8/8/8/8/8/r3K3 b - - 0 1")), std::nullopt);
    EXPECT_EQ(CheckedKingSquare(Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")),
              std::nullopt);
    EXPECT_EQ(CheckedKingSquare(pgn::EmptyBoard()), std::nullopt);  // no king at all
}

}  // namespace
}  // namespace core
