// Which rules a game is played under, and what the loader does with each.
#include "pgn/variant.h"

#include <gtest/gtest.h>

#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "pgn/position_store.h"

namespace pgn {
namespace {

TEST(VariantTest, TagValuesNamingChess960OrAnotherVariant) {
    struct Case {
        const char* value;
        VariantKind kind;
    };
    // Letter case and blanks make no difference in the Chess960 spellings listed. An empty value
    // counts as standard chess, and so does "From Position", which changes where a game starts but
    // not its rules.
    const Case cases[] = {
        {"Chess960", VariantKind::Chess960},
        {"chess 960", VariantKind::Chess960},
        {"Fischerandom", VariantKind::Chess960},
        {"fischerandom", VariantKind::Chess960},
        {"Fischer Random", VariantKind::Chess960},
        {"960", VariantKind::Chess960},
        {"", VariantKind::Standard},
        {"Standard", VariantKind::Standard},
        {"From Position", VariantKind::Standard},
        {"Crazyhouse", VariantKind::Other},
        {"Atomic", VariantKind::Other},
        {"King of the Hill", VariantKind::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(VariantOfName(c.value), c.kind) << c.value;
}

// Builds the lines of one game for the loader; an empty string leaves its tag out. A FEN tag
// brings its SetUp tag with it, and the blank line ends the tag section before the moves.
std::vector<std::string> Game(const char* variantTag, const char* fenTags, const char* moves) {
    std::vector<std::string> lines = {"[Event \"t\"]", "[Result \"*\"]"};
    if (*variantTag) lines.push_back(variantTag);
    if (*fenTags) {
        lines.push_back("[SetUp \"1\"]");
        lines.push_back(fenTags);
    }
    lines.push_back("");
    lines.push_back(moves);
    return lines;
}

TEST(VariantTest, AChess960GameCastlesFromItsRooksFiles) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // One more than the half-moves played, since the start position is ply 1: four moves by
        // each side give 9, a lone O-O-O gives 2.
        int lastPly;
        const char* lastFen;
    };
    // The FENs show the squares after castling and the rights left. In the second case the king
    // goes from b1 to c1 and the a1 rook to d1; White's HA disappears while Black's ha keeps its
    // file letters.
    const Case cases[] = {
        {"Variant tag, the standard start position: O-O takes the rook on h1",
         Game("[Variant \"Chess960\"]", "", "1. Nf3 Nf6 2. g3 g6 3. Bg2 Bg7 4. O-O O-O *"), 9,
         "rnbq1rk1/ppppppbp/5np1/8/8/5NP1/PPPPPPBP/RNBQ1RK1 w - - 4 5"},
        {"Shredder-FEN without a Variant tag, written back as it was read",
         Game("", "[FEN \"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1\"]", "1. O-O-O *"), 2,
         "rk5r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R b ha - 1 1"},
        {"X-FEN",
         Game("[Variant \"fischerandom\"]",
              "[FEN \"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq - 0 1\"]", "1. O-O O-O-O *"),
         3, "2kr3r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1 w - - 2 2"},
    };
    for (const Case& c : cases) {
        position::PositionBuffers buffers;
        MemoryPositionStore store;
        LoadedGame game = LoadGameFromLines(c.lines, buffers, store);
        EXPECT_TRUE(game.replay.ok)
            << c.what << ": " << (game.messages.empty() ? "" : game.messages[0]);
        // Holds for the second case too, where there is no Variant tag and the letters HAha alone
        // select these rules.
        EXPECT_TRUE(game.start.Chess960) << c.what;
        EXPECT_EQ(game.replay.LastPly, c.lastPly) << c.what;
        EXPECT_EQ(PositionToFen(buffers[1], 1), c.lastFen) << c.what;
    }
}

TEST(VariantTest, AGameOfAnotherVariantIsShownNotReplayed) {
    // Crazyhouse drops (N@f3) are no chess moves; replayed as chess the score would fail.
    position::PositionBuffers buffers;
    MemoryPositionStore store;
    const auto lines = Game("[Variant \"Crazyhouse\"]", "", "1. e4 d5 2. exd5 Qxd5 3. N@f3 *");
    LoadedGame game = LoadGameFromLines(lines, buffers, store);
    EXPECT_TRUE(game.variantNotPlayed);
    EXPECT_TRUE(game.replay.ok);
    // Still the start position: no move was played, although the replay counts as ok.
    EXPECT_EQ(game.replay.LastPly, 1);
    ASSERT_EQ(game.messages.size(), 1u);
    EXPECT_EQ(game.messages[0], OtherVariantMessage("Crazyhouse"));
    // The comparison above would pass for whatever text the function returns, so this checks that
    // the variant is really named.
    EXPECT_NE(game.messages[0].find("Crazyhouse"), std::string::npos);
    EXPECT_EQ(game.movetext, "1. e4 d5 2. exd5 Qxd5 3. N@f3 *\r\n");
    EXPECT_EQ(PositionToFen(buffers[1], 1),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Its text is kept: checking the score before a write raises no error it cannot judge.
    EXPECT_TRUE(ScoreErrors(game.header, game.movetext).empty());
}

}  // namespace
}  // namespace pgn
