// The game model: what the user did not change is written as the file had it; edits change
// only what they touch.
#include "pgn/game_model.h"

#include <gtest/gtest.h>

#include "position/position_record.h"

#include <string>
#include <vector>

namespace pgn {
namespace {

// The game of `bytes`, from the standard start position.
GameModel ModelOf(const std::string& bytes) {
    GameModel game = GameModel::FromText(bytes);
    position::PositionRecord start;
    position::WriteInitialPosition(start);
    game.SetStart(start);
    return game;
}

TEST(GameModelTest, AnUneditedGameIsWrittenAsItsBytes) {
    const std::vector<std::string> games = {
        // odd spacing, tags out of the usual order, no Site, mixed line ends
        "[White   \"Kasparov, G.\"]\r\n[Event \"Linares\"]\n[Round \"?\"]\r\n\r\n1. e4 e5\r\n2. Nf3 *\r\n",
        // no tags at all
        "1. d4 d5 2. c4 {a comment\nover two lines} e6 *\n",
        // moves right after the tags, an escape line, no final line end
        "[Event \"E\"]\n% a remark\n1. c4 c5 *",
        // several blank lines between header and moves, a lone CR
        "[Event \"E\"]\r\r\r1. e4 *\r",
    };
    for (const std::string& bytes : games) {
        const GameModel game = ModelOf(bytes);
        EXPECT_FALSE(game.Edited());
        EXPECT_EQ(game.GameText("\r\n"), bytes);
        EXPECT_EQ(game.GameText("\n"), bytes);
    }
}

TEST(GameModelTest, AnEditedTagChangesThatLineOnly) {
    GameModel game = ModelOf(
        "[Event   \"Old\"]\n[White \"A\"]\n[Annotator \"Me\"]\n[PlyCount \"3\"]\n\n1. e4 e5 2. Nf3 *\n");
    GameHeader shown = game.Header();
    shown.Event = "New";
    game.TakeShownHeader(shown);
    EXPECT_TRUE(game.HeaderEdited());
    EXPECT_FALSE(game.MovesEdited());
    // The moves are as they were, so the PlyCount stays even though it is wrong.
    EXPECT_EQ(game.GameText("\r\n"),
              "[Event \"New\"]\n[White \"A\"]\n[Annotator \"Me\"]\n[PlyCount \"3\"]\n\n1. e4 e5 2. Nf3 *\n");
}

// Quotes a file left unescaped inside a value are part of it: the box shows them, an
// unedited line is written as it stood, and only a line the user edits is written anew, its
// quotes escaped.
TEST(GameModelTest, UnescapedQuotesInAValueAreKept) {
    const std::string bytes =
        "[Event \"Fritz 5.00 (120\")\"]\n[White \"A\"]\n"
        "[Annotator \"\"Barnet Chess Club\"\"]\n\n1. e4 *\n";
    GameModel game = ModelOf(bytes);
    EXPECT_EQ(game.Header().Event, "Fritz 5.00 (120\")");
    EXPECT_EQ(game.GameText("\n"), bytes);

    GameHeader shown = game.Header();
    shown.White = "B";
    game.TakeShownHeader(shown);
    EXPECT_EQ(game.GameText("\n"),
              "[Event \"Fritz 5.00 (120\")\"]\n[White \"B\"]\n"
              "[Annotator \"\"Barnet Chess Club\"\"]\n\n1. e4 *\n");

    shown = game.Header();
    shown.Event = "Fritz \"6\"";
    game.TakeShownHeader(shown);
    EXPECT_EQ(game.HeaderText("\n"),
              "[Event \"Fritz \\\"6\\\"\"]\n[White \"B\"]\n"
              "[Annotator \"\"Barnet Chess Club\"\"]\n");
}

TEST(GameModelTest, NewTagsGoAfterTheLastTagOfTheirRoster) {
    struct Case {
        const char* name;
        const char* bytes;
        GameHeader (*edit)(GameHeader);
        const char* written;
    };
    const Case cases[] = {
        {"a roster tag after the last roster tag",
         "[Event \"E\"]\n[White \"W\"]\n[Opening \"X\"]\n\n1. e4 *\n",
         [](GameHeader h) {
             h.Black = "B";
             return h;
         },
         "[Event \"E\"]\n[White \"W\"]\n[Black \"B\"]\n[Opening \"X\"]\n\n1. e4 *\n"},
        {"another tag after the last tag line",
         "[Event \"E\"]\n[Opening \"X\"]\n\n1. e4 *\n",
         [](GameHeader h) {
             h.ECO = "B20";
             return h;
         },
         "[Event \"E\"]\n[Opening \"X\"]\n[ECO \"B20\"]\n\n1. e4 *\n"},
        {"a header for a game that had none",
         "1. e4 *\n",
         [](GameHeader h) {
             h.Event = "E";
             return h;
         },
         "[Event \"E\"]\n\n1. e4 *\n"},
        {"an empty box adds no tag",
         "[Event \"E\"]\n\n1. e4 *\n",
         [](GameHeader h) {
             h.Result = ResultOption::WhiteWins;
             return h;
         },
         "[Event \"E\"]\n[Result \"1-0\"]\n\n1. e4 *\n"},
    };
    for (const Case& c : cases) {
        GameModel game = ModelOf(c.bytes);
        game.TakeShownHeader(c.edit(game.Header()));
        EXPECT_EQ(game.GameText("\n"), c.written) << c.name;
    }
}

TEST(GameModelTest, EditedMovesRewriteTheMovetextAndCorrectThePlyCount) {
    GameModel game = ModelOf("[Event \"E\"]\r\n[PlyCount \"2\"]\r\n\r\n1. e4 e5 *\r\n");
    EXPECT_TRUE(game.SetMovetext("1. e4 e5 2. Nf3 (2. f4 $1) *\r\n"));
    EXPECT_FALSE(game.SetMovetext("1. e4 e5 2. Nf3 (2. f4 $1) *\r\n"));
    EXPECT_EQ(game.GameText("\r\n"),
              "[Event \"E\"]\r\n[PlyCount \"3\"]\r\n\r\n1. e4 e5 2. Nf3 (2. f4 $1) *\r\n");
}

TEST(GameModelTest, ACommentEditKeepsEverythingElseAndMovesTheTree) {
    GameModel game = ModelOf("[Event \"E\"]\n\n1. e4 {old} e5 (1... c5 {Sicilian}) 2. Nf3 $1 *\n");
    const std::string before = game.Movetext();
    const std::size_t brace = before.find('{') + 1;
    // Same text: no edit.
    EXPECT_FALSE(game.SetCommentAt(brace, "old").has_value());
    EXPECT_FALSE(game.SetCommentAt(brace + 1, "x").has_value());  // no "{" there
    const std::optional<std::ptrdiff_t> grown = game.SetCommentAt(brace, "old EDITED }");
    ASSERT_TRUE(grown.has_value());
    EXPECT_EQ(*grown, 9);
    EXPECT_TRUE(game.MovesEdited());
    EXPECT_EQ(game.GameText("\n"),
              "[Event \"E\"]\n\n1. e4 {old EDITED )} e5 (1... c5 {Sicilian}) 2. Nf3 $1 *\n");
    // The tree follows the text: the last move's token is found where it now stands.
    const GameTree& tree = game.Tree();
    ASSERT_FALSE(tree.Empty());
    const int nf3 = tree.MainLineMove(4);
    ASSERT_GE(nf3, 0);
    EXPECT_EQ(game.Movetext().substr(tree.Move(nf3).sanPos - 1, 3), "Nf3");
}

TEST(GameModelTest, AnEnteredGameWritesTheWholeRoster) {
    GameHeader header;
    header.White = "Me";
    header.Result = ResultOption::Draw;
    const GameModel game = EnteredGame(header, "1. e4 e5 1/2-1/2");
    EXPECT_EQ(game.GameText("\n"),
              "[Event \"\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n[White \"Me\"]\n[Black \"\"]\n"
              "[Result \"1/2-1/2\"]\n\n1. e4 e5 1/2-1/2\n");
}

TEST(GameModelTest, AGameEnteredFromAChess960StartSaysItsVariant) {
    GameHeader header;
    header.SetupGame = true;
    header.StartFen = "qnrbbkrn/pppppppp/8/8/8/8/PPPPPPPP/QNRBBKRN w KQkq - 0 1";
    EXPECT_EQ(EnteredGame(header, "*").HeaderText("\n"),
              "[Event \"\"]\n[Site \"\"]\n[Date \"\"]\n[Round \"\"]\n[White \"\"]\n[Black \"\"]\n"
              "[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"" +
                  header.StartFen + "\"]\n[Variant \"Chess960\"]\n");
    // A standard start, or a file's own game (its tags are its own), gets no Variant tag.
    header.StartFen = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";
    EXPECT_EQ(EnteredGame(header, "*").HeaderText("\n").find("Variant"), std::string::npos);
    header.StartFen = "qnrbbkrn/pppppppp/8/8/8/8/PPPPPPPP/QNRBBKRN w KQkq - 0 1";
    header.FileTags = {{"Event", ""}};
    EXPECT_EQ(EnteredGame(header, "*").HeaderText("\n").find("Variant"), std::string::npos);
}

TEST(GameModelTest, AByteOrderMarkStaysOutOfTheGame) {
    const GameModel game = ModelOf("\xEF\xBB\xBF[Event \"E\"]\n\n1. e4 *\n");
    EXPECT_EQ(game.Header().Event, "E");
    EXPECT_EQ(game.GameText("\n"), "[Event \"E\"]\n\n1. e4 *\n");
}

}  // namespace
}  // namespace pgn
