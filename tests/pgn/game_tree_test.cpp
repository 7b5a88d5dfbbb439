#include "pgn/game_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../corpus_support.h"
#include "pgn/fen.h"
#include "pgn/game_index.h"
#include "pgn/game_loader.h"
#include "pgn/move_play.h"
#include "pgn/nag_symbols.h"
#include "pgn/position_store.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/temp_dir.h"
#include "position/legal_moves.h"

namespace pgn {
namespace {

position::PositionRecord StandardStart() {
    position::PositionBuffers buffers;
    position::SetInitialPosition(buffers);
    return buffers[1];
}

// Every line as "replaced/number/depth: moves", the main line as "main: moves", with "!" at
// the end of a line that stopped on an error; lines in the order they were read.
std::string Shape(const GameTree& tree) {
    std::string out;
    for (const TreeLine& line : tree.Lines()) {
        if (!out.empty()) out += " | ";
        out += line.replaces == -1 ? std::string("main")
                                   : tree.Move(line.replaces).san + "/" +
                                         std::to_string(line.number) + "/" +
                                         std::to_string(line.depth);
        out += ":";
        for (int m = line.firstMove; m != -1; m = tree.Move(m).next) out += " " + tree.Move(m).san;
        if (!line.error.empty()) out += " !";
    }
    return out;
}

// The texts of the comments whose "{" stand at `braces`, joined by "|".
std::string CommentTexts(const std::string& text, const std::vector<std::size_t>& braces) {
    std::string out;
    for (std::size_t pos : braces) {
        if (!out.empty()) out += "|";
        out += text.substr(pos, text.find('}', pos) - pos);
    }
    return out;
}

TEST(GameTree, LinesOfTheMovetext) {
    struct Case {
        const char* text;
        const char* shape;
    };
    const Case cases[] = {
        {"1. e4 e5 2. Nf3 *", "main: e4 e5 Nf3"},
        // A variation of White's first move, and one of Black's move.
        {"1. e4 (1. d4 d5) 1... e5 (1... c5 2. Nf3) 2. Nf3",
         "main: e4 e5 Nf3 | e4/1/1: d4 d5 | e5/1/1: c5 Nf3"},
        // Nested two deep, and two variations of one move.
        {"1. e4 e5 (1... c5 2. Nf3 (2. c3 d5 (2... Nf6)) 2... d6) (1... e6) 2. Nf3",
         "main: e4 e5 Nf3 | e5/1/1: c5 Nf3 d6 | Nf3/1/2: c3 d5 | d5/1/3: Nf6 | e5/2/1: e6"},
        // An illegal move ends its variation only; what follows in it is passed over.
        {"1. e4 e5 (1... Ke7 2. Nf3 (2. d4)) 2. Nf3", "main: e4 e5 Nf3 | e5/1/1: !"},
        {"1. e4 e5 (1... c5 2. Qh5 Qxh5 3. d4) 2. Nf3", "main: e4 e5 Nf3 | e5/1/1: c5 Qh5 !"},
        // A "(" inside a comment is no variation; ")" with none open is a separator.
        {"1. e4 {threat (d5)} e5 ) 2. Nf3", "main: e4 e5 Nf3"},
        // Parentheses left open: the variation runs to the end of the text.
        {"1. e4 e5 (1... c5 2. Nf3 (2. c3", "main: e4 e5 | e5/1/1: c5 Nf3 | Nf3/1/2: c3"},
        // Nothing to replace yet: the variation is passed over.
        {"(1. d4) 1. e4 e5", "main: e4 e5"},
        // The main line stops where the replay stops.
        {"1. e4 e5 2. Ke3 (2. Nf3) Nc6", "main: e4 e5 !"},
        {"1. e4 e5 0-1 2. Nf3", "main: e4 e5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shape(ReadGameTree(c.text, StandardStart())), c.shape) << c.text;
}

TEST(GameTree, PositionsCommentsAndAnnotations) {
    const std::string text =
        "1. e4 {main} e5 $1 (1... c5!? {Sicilian} 2. Nf3 ({before} 2. c3 $14 Nf6)) 2. Nf3 *";
    const GameTree tree = ReadGameTree(text, StandardStart());
    ASSERT_EQ(tree.Lines().size(), 3u);
    const int c5 = tree.Line(1).firstMove;
    const int c3 = tree.Line(2).firstMove;
    const int nf6 = tree.Move(c3).next;

    EXPECT_EQ(PositionToFen(tree.PositionAfter(nf6), 1),
              "rnbqkb1r/pp1ppppp/5n2/2p5/4P3/2P5/PP1P1PPP/RNBQKBNR w KQkq - 1 3");
    EXPECT_EQ(tree.Move(nf6).ply, 5);
    EXPECT_EQ(tree.Move(c3).parent, c5);
    EXPECT_EQ(tree.Line(2).replaces, tree.Move(c5).next);

    EXPECT_EQ(CommentTexts(text, tree.Move(tree.MainLineMove(2)).comments), "main");
    EXPECT_EQ(CommentTexts(text, tree.Move(c5).comments), "Sicilian");
    EXPECT_EQ(CommentTexts(text, tree.Line(2).comments), "before");
    EXPECT_TRUE(tree.Move(c3).comments.empty());

    EXPECT_EQ(NagText(tree.Move(tree.MainLineMove(3)).nags[0]), "!");
    EXPECT_EQ(NagText(tree.Move(c5).nags[0]), "!?");
    EXPECT_EQ(NagText(tree.Move(c3).nags[0]), "\u2A72");
    EXPECT_EQ(NagText(200), "$200");

    // A click anywhere on "c5!?" finds the move; the blank after it and the number do not.
    const std::size_t at = text.find("c5!?") + 1;
    EXPECT_EQ(tree.MoveAt(at), c5);
    EXPECT_EQ(tree.MoveAt(at + 3), c5);
    EXPECT_EQ(tree.MoveAt(at + 4), -1);
    EXPECT_EQ(tree.MoveAt(1), -1);
    EXPECT_EQ(tree.VariationsOf(tree.MainLineMove(3)), std::vector<int>{1});
}

// Every comment after a move is its comment, also one after a variation of it; a NAG written
// before a line's first move goes with that move.
TEST(GameTree, EveryCommentAndLeadingNagsAreKept) {
    const std::string text =
        "{opening} {words} $142 1. e4 $1 { } {Topalov} e5 (1... c5 {Sicilian} {open}) {after} "
        "(1... e6) {again} 2. Nf3 ($142 $14 2. d4 {centre}) (2. c4 (2. b3) {after inner}) *";
    const GameTree tree = ReadGameTree(text, StandardStart());
    ASSERT_EQ(Shape(tree),
              "main: e4 e5 Nf3 | e5/1/1: c5 | e5/2/1: e6 | Nf3/1/1: d4 | "
              "Nf3/2/1: c4 | c4/1/2: b3");
    const TreeMove& e4 = tree.Move(tree.MainLineMove(2));
    const TreeMove& e5 = tree.Move(tree.MainLineMove(3));
    const TreeMove& d4 = tree.Move(tree.Line(3).firstMove);
    const TreeMove& c4 = tree.Move(tree.Line(4).firstMove);
    EXPECT_EQ(CommentTexts(text, tree.Line(0).comments), "opening|words");
    EXPECT_EQ(CommentTexts(text, e4.comments), " |Topalov");
    EXPECT_EQ(CommentTexts(text, tree.Move(tree.Line(1).firstMove).comments), "Sicilian|open");
    EXPECT_EQ(CommentTexts(text, e5.comments), "after|again");
    EXPECT_EQ(CommentTexts(text, c4.comments), "after inner");
    EXPECT_EQ(CommentTexts(text, d4.comments), "centre");

    EXPECT_EQ(e4.nags, (std::array<std::uint16_t, 4>{142, 1, 0, 0}));
    EXPECT_EQ(d4.nags, (std::array<std::uint16_t, 4>{142, 14, 0, 0}));
    EXPECT_EQ(tree.Move(tree.MainLineMove(4)).nags, (std::array<std::uint16_t, 4>{}));
}

// A null move passes the turn, in the main line and in a variation; the moves after it play
// from the position it leaves, and the tree makes that position again from its moves.
TEST(GameTree, NullMovesPassTheTurn) {
    const std::string text = "1. e4 c5 2. Nf3 (2. -- d5 3. exd5) 2... Z0 3. d4 *";
    const GameTree tree = ReadGameTree(text, StandardStart());
    EXPECT_EQ(Shape(tree), "main: e4 c5 Nf3 Z0 d4 | Nf3/1/1: -- d5 exd5");
    const int pass = tree.Line(1).firstMove;
    // White passed after 1... c5: the en-passant square is gone, the clock counts on.
    EXPECT_EQ(PositionToFen(tree.PositionAfter(pass), 1),
              "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 1 2");
    EXPECT_EQ(PositionToFen(tree.PositionAfter(tree.Move(tree.Move(pass).next).next), 1),
              "rnbqkbnr/pp2pppp/8/2pP4/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3");
    EXPECT_EQ(PositionToFen(tree.PositionAfter(tree.MainLineMove(6)), 1),
              "rnbqkbnr/pp1ppppp/8/2p5/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3");
    EXPECT_EQ(position::LastMoveText(tree.PositionAfter(pass)), "--");
}

// Walked as it is read, the tree shows every move once, in the order of the text, with the
// position after it as replaying its line from the start makes it.
TEST(GameTree, TheWalkSeesEachMoveWithThePositionAfterIt) {
    const std::string text =
        "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5 (2... Nf6)) 2... d6) (1... e6 2. d4) (1... Ke7) "
        "2. Nf3 Nc6 3. Bb5 *";
    std::vector<int> seen;
    std::vector<std::string> fens;
    const GameTree tree = ReadGameTree(
        text, StandardStart(),
        [&](const GameTree& sofar, int m, const position::PositionRecord& after) {
            EXPECT_EQ(m, static_cast<int>(sofar.Moves().size()) - 1);
            seen.push_back(m);
            fens.push_back(PositionToFen(after, 1));
        });
    ASSERT_EQ(seen.size(), tree.Moves().size());
    for (std::size_t m = 0; m < seen.size(); ++m) {
        EXPECT_EQ(seen[m], static_cast<int>(m));
        EXPECT_EQ(fens[m], PositionToFen(tree.PositionAfter(static_cast<int>(m)), 1))
            << tree.Move(static_cast<int>(m)).san;
    }
    EXPECT_EQ(Shape(tree), Shape(ReadGameTree(text, StandardStart())));
}

TEST(GameTree, HugeGamesStayBounded) {
    // Deep nesting beyond the kept depth, many variations of one move and a long comment.
    std::string text = "1. e4 ";
    for (int i = 0; i < 200; ++i) text += "(1. d4 ";
    text += std::string(200, ')');
    for (int i = 0; i < 10000; ++i) text += "(1. c4) ";
    text += "{" + std::string(10 << 20, 'x') + "} 1... e5";
    const GameTree tree = ReadGameTree(text, StandardStart());
    EXPECT_EQ(static_cast<int>(tree.Lines().size()), 1 + GameTree::kMaxDepth + 10000);
    EXPECT_EQ(tree.Line(0).firstMove, 0);
    EXPECT_EQ(tree.Move(tree.MainLineMove(3)).san, "e5");
    EXPECT_FALSE(tree.Errors().empty());
}

// On every game of the corpus the tree's main line is the replay's: the same number of moves,
// each one the next of the one before, and the same position after each (the moves made again
// one by one as PositionAfter makes them, and PositionAfter itself at the end).
TEST(GameTree, MainLineIsTheReplayOnTheCorpus) {
    ANNOTRIX_REQUIRE_CORPUS();
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    for (const auto& entry : std::filesystem::directory_iterator(test_corpus::Directory() + "/pgn")) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".pgn" || entry.file_size() > (8 << 20)) continue;
        platform::ByteFile file;
        platform::RecordFile index;
        const IndexResult indexed = IndexPgnFile(path, file, dir.FilePath("index.tmp"), index);
        if (!indexed.ok) continue;
        FilePositionStore store;
        ASSERT_TRUE(store.Open(dir.FilePath("store.tmp")));
        position::PositionBuffers buffers;
        for (std::int64_t n = 1; n <= indexed.gameCount; ++n) {
            const LoadedGame game = LoadGame(file, index, n, buffers, store);
            if (!game.ok || game.fenError) continue;
            position::PositionRecord start;
            ASSERT_TRUE(store.ReadPly(1, start));
            const GameTree tree = ReadGameTree(game.model.Movetext(), start);
            ASSERT_EQ(tree.MainLineMove(game.replay.LastPly + 1), -1) << path << " game " << n;
            position::PositionBuffers walk;
            walk[1] = walk[2] = start;
            int last = -1;
            for (int ply = 2; ply <= game.replay.LastPly; ++ply) {
                const int m = tree.MainLineMove(ply);
                ASSERT_NE(m, -1) << path << " game " << n << " ply " << ply;
                ASSERT_EQ(tree.Move(m).parent, last) << path << " game " << n << " ply " << ply;
                const TreeMove& move = tree.Move(m);
                ReplayKnownMove(walk, move.played, move.san.substr(0, 8));
                position::PositionRecord stored;
                ASSERT_TRUE(store.ReadPly(ply, stored));
                ASSERT_TRUE(walk[1] == stored) << path << " game " << n << " ply " << ply << ": "
                                               << PositionToFen(walk[1], 1) << " / "
                                               << PositionToFen(stored, 1);
                last = m;
            }
            if (last >= 0) {
                ASSERT_TRUE(tree.PositionAfter(last) == walk[1]) << path << " game " << n;
            }
        }
        index.Close();
    }
}

}  // namespace
}  // namespace pgn
