#include "engine/analysis_line.h"

#include <gtest/gtest.h>

#include "pgn/fen.h"
#include "pgn/game_loader.h"

namespace {

position::PositionRecord FromFen(const char* fen) {
    const pgn::FenReadResult r = pgn::ReadStartFen(fen);
    EXPECT_TRUE(r.ok) << fen;
    return r.position;
}

// Any board a FEN describes, also one that no game can reach (which a game's start refuses).
position::PositionRecord BoardFromFen(const char* fen) {
    const pgn::FenReadResult r = pgn::ReadFen(fen, pgn::EmptyBoard());
    EXPECT_TRUE(r.ok) << fen;
    return r.position;
}

using Words = std::vector<std::string>;

TEST(LineToSan, NumbersSignsAndSpecialMoves) {
    struct Case {
        const char* fen;
        Words uci;
        Words san;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"},
         {"1. e4", "e5", "2. Nf3", "Nc6", "3. Bb5"}},
        // Black first: its move carries "...", the check sign follows the move.
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/5Q2/PPPP1PPP/RNB1KBNR b KQkq - 1 2",
         {"b8c6", "f1c4", "d7d6", "f3f7"},
         {"2... Nc6", "3. Bc4", "d6", "4. Qxf7#"}},
        // Castling in coordinate form, en passant, promotion to a knight with check.
        {"4k3/1P6/8/3pP3/8/8/8/4K2R w K d6 0 30",
         {"e5d6", "e8d7", "e1g1", "d7c6", "b7b8n"},
         {"30. exd6", "Kd7", "31. O-O", "Kc6", "32. b8=N+"}},
        // The line stops at the first move that is not legal where it stands.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         {"e2e4", "e2e4", "e7e5"},
         {"1. e4"}},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {"e7e5"}, {}},
        // A promotion needs its piece, and only a promotion may name one.
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", {"b7b8"}, {}},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", {"e1e2q"}, {}},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", {"b7b8q"}, {"1. b8=Q+"}},
        // Promotions on the corner squares, the first and last of the board.
        {"8/P6k/8/8/8/8/8/K7 w - - 0 1", {"a7a8q", "h7g6"}, {"1. a8=Q", "Kg6"}},
        {"8/k6P/8/8/8/8/8/7K w - - 0 1", {"h7h8r", "a7b6"}, {"1. h8=R", "Kb6"}},
        {"7k/8/8/8/8/8/p7/7K b - - 0 1", {"a2a1q", "h1h2"}, {"1... a1=Q+", "2. Kh2"}},
        {"k7/8/8/8/8/8/7p/K7 b - - 0 1", {"h2h1n", "a1b2"}, {"1... h1=N", "2. Kb2"}},
        // A corner promotion still needs its piece.
        {"8/P6k/8/8/8/8/8/K7 w - - 0 1", {"a7a8"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::LineToSan(FromFen(c.fen), c.uci), c.san) << c.fen;
}

TEST(LineToSan, DisambiguatesLikeTheMoveList) {
    const auto start = FromFen("4k3/8/8/8/8/8/8/R4RK1 w - - 0 1");
    EXPECT_EQ(engine::LineToSan(start, {"a1d1"}), Words{"1. Rad1"});
}

TEST(FitWords, KeepsWholeMovesOnly) {
    const Words w{"12. Nf3", "Nc6", "13. Bb5"};
    EXPECT_EQ(engine::FitWords(w, 50), "12. Nf3 Nc6 13. Bb5");
    EXPECT_EQ(engine::FitWords(w, 11), "12. Nf3 Nc6");
    EXPECT_EQ(engine::FitWords(w, 10), "12. Nf3");
    EXPECT_EQ(engine::FitWords(w, 3), "");
}

TEST(CheckAnalysable, OnlyPlayablePositionsGoToTheEngine) {
    struct Case {
        const char* fen;
        const char* problem;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", ""},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", ""},
        {"4k3/4Q3/4K3/8/8/8/8/8 b - - 0 1", "Checkmate"},
        {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", "Stalemate"},
        // White to move with the Black king in check cannot arise in a game.
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", ""},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "The side not to move is in check"},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "A pawn stands on the first or last rank"},
        {"QQQQkQQQ/QQQQQQQQ/QQQQ4/8/8/8/8/4K3 w - - 0 1",
         "One side has more pieces than a game can give it"},
        {"4k3/8/8/PPPPPPPP/P7/8/8/4K3 w - - 0 1", "One side has more pieces than a game can give it"},
    };
    for (const Case& c : cases) {
        const platform::Status analysable = engine::CheckAnalysable(BoardFromFen(c.fen));
        EXPECT_EQ(analysable.message, c.problem) << c.fen;
        EXPECT_EQ(analysable.ok, *c.problem == '\0') << c.fen;
    }

    // A board being set up may lack a king entirely.
    position::PositionRecord noKings;
    EXPECT_EQ(engine::CheckAnalysable(noKings).message, "The board needs one king of each side");
}

}  // namespace

namespace {

TEST(UciMoveBetween, FindsTheMoveThatLinksTwoPositions) {
    struct Case {
        const char* before;
        const char* after;
        std::optional<std::string> move;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "e2e4"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 1 2", "e8c8"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 2", "e5d6"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "1R2k3/8/8/8/8/8/8/4K3 b - - 0 1", "b7b8r"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1", "b7b8n"},
        // Two moves apart, or the same position: no single move links them.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", std::nullopt},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::UciMoveBetween(FromFen(c.before), FromFen(c.after)), c.move) << c.after;
}

}  // namespace

namespace {

TEST(EnginePositionOf, TheFirstPositionAndTheMovesOrTheLastAlone) {
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char* e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
    const char* e4e5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
    const auto linked = engine::EnginePositionOf({FromFen(start), FromFen(e4), FromFen(e4e5)});
    EXPECT_EQ(linked.fen, start);
    EXPECT_EQ(linked.moves, (Words{"e2e4", "e7e5"}));

    const auto gap = engine::EnginePositionOf({FromFen(start), FromFen(e4e5)});
    EXPECT_EQ(gap.fen, pgn::PositionToFen(FromFen(e4e5), 1));
    EXPECT_TRUE(gap.moves.empty());

    const auto alone = engine::EnginePositionOf({FromFen(e4)});
    EXPECT_EQ(alone.fen, pgn::PositionToFen(FromFen(e4), 1));
    EXPECT_TRUE(alone.moves.empty());
}

}  // namespace

// A Chess960 engine writes castling as the king taking its own rook; the line reads it back
// as O-O and O-O-O, and the moves sent to it are written the same way.
TEST(Chess960Line, CastlingIsTheKingTakingItsRook) {
    const auto start = FromFen("rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1");
    ASSERT_TRUE(start.Chess960);
    EXPECT_EQ(engine::LineToSan(start, {"b1a1", "b8h8", "a2a3"}),
              (std::vector<std::string>{"1. O-O-O", "O-O", "2. a3"}));
    // The king's end square is no castling in a Chess960 position: the line stops there.
    EXPECT_EQ(engine::LineToSan(start, {"b1c1"}), (std::vector<std::string>{"1. Kc1"}));
    EXPECT_EQ(engine::LineToSan(start, {"b1g1"}), std::vector<std::string>{});

    const auto castled = FromFen("rk5r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b ha - 1 1");
    EXPECT_EQ(engine::UciMoveBetween(start, castled), "b1a1");
    const auto given = engine::EnginePositionOf({start, castled});
    EXPECT_TRUE(given.chess960);
    EXPECT_EQ(given.fen, "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1");
    EXPECT_EQ(given.moves, (std::vector<std::string>{"b1a1"}));
    EXPECT_FALSE(engine::EnginePositionOf({FromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1")}).chess960);
}
