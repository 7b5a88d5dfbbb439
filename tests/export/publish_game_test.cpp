#include "export/publish_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/diagram_text.h"
#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "platform/temp_dir.h"
#include "tests/export/publish_test_outputs.h"

namespace exporting {
namespace {

using position::PositionRecord;

// Puts CR LF after each line, the last one included, so the results can be joined without a
// separator.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

PositionRecord Initial() {
    PositionRecord p;
    position::WriteInitialPosition(p);
    return p;
}

// A FEN that cannot be read is reported as a failure with its text, and the test goes on with
// whatever position came back.
PositionRecord FromFen(const std::string& fen) {
    pgn::FenReadResult r = pgn::ReadFen(fen, pgn::EmptyBoard());
    EXPECT_TRUE(r.ok) << fen;
    return r.position;
}

// White has a rating and Black has none, so the expected header shows both forms of a player line.
pgn::GameHeader Header() {
    pgn::GameHeader h;
    h.White = "Kasparov";
    h.WhiteELO = "2800";
    h.Black = "Karpov";
    h.Event = "Match";
    h.Site = "Moscow";
    h.Date = "1985.10.15";
    h.ECO = "C42";
    return h;
}

// Leaves out the empty line that follows the header; the tests add it themselves.
const std::string kHeaderLines =
    Lines({"W: Kasparov (2800)", "B: Karpov", "Match", "Moscow, 1985.10.15", "C42"});

// The diagrams of the game 1. e4 e5 2. Nf3 Nc6, written out letter by letter.
const std::string kAfterE4 = Lines({" -------- ", "/tJnWlNjT\\", "/OoOoOoOo\\", "/=+=+=+=+\\",
                                    "/+=+=+=+=\\", "/=+=+p+=+\\", "/+=+=+=+=\\", "/pPpP=PpP\\",
                                    "/RhBqKbHr\\", " ________ "});
// Rank 8 comes first. Letters are upper case on dark squares and lower case on light ones, and an
// empty square is + when dark and = when light. Here the pawn has left e7, which turns to +, and
// stands on e5 as O, since both squares are dark.
const std::string kAfterE5 = Lines({" -------- ", "/tJnWlNjT\\", "/OoOo+oOo\\", "/=+=+=+=+\\",
                                    "/+=+=O=+=\\", "/=+=+p+=+\\", "/+=+=+=+=\\", "/pPpP=PpP\\",
                                    "/RhBqKbHr\\", " ________ "});
// A piece changes case when it changes square colour: the knight is J on b8 but j on c6, and
// White's is H on g1 but h on f3.
const std::string kAfterNc6 = Lines({" -------- ", "/t+nWlNjT\\", "/OoOo+oOo\\", "/=+j+=+=+\\",
                                     "/+=+=O=+=\\", "/=+=+p+=+\\", "/+=+=+h+=\\", "/pPpP=PpP\\",
                                     "/RhBqKb+r\\", " ________ "});

// A single line of movetext, so the line breaks in the expected result come from the comment and
// the diagrams and not from the input.
const std::string kOpenGame = "1. e4 e5 {Open game} 2. Nf3 Nc6 1/2-1/2\r\n";

TEST(PublishedGameText, CommentGetsTheDiagramBeforeItAndTheGameEndsWithTwoEmptyLines) {
    PublishedGame g = PublishedGameText(Header(), kOpenGame, Initial(), false);
    EXPECT_TRUE(g.ok);
    EXPECT_TRUE(g.messages.empty());
    EXPECT_EQ(g.text, kHeaderLines + "\r\n" + "1. e4 e5 \r\n" + kAfterE5 + "{Open game}\r\n" +
                          "2. Nf3 Nc6 1/2-1/2 \r\n" + kAfterNc6 + "\r\n" + "\r\n");
}

TEST(PublishedGameText, SetUpGameBeginsWithItsStartingDiagram) {
    const PositionRecord start = FromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    const std::string startDiagram = Lines({" -------- ", "/=+=+l+=+\\", "/+=+=+=+=\\",
                                            "/=+=+=+=+\\", "/+=+=+=+=\\", "/=+=+=+=+\\",
                                            "/+=+=+=+=\\", "/=+=+p+=+\\", "/+=+=K=+=\\", " ________ "});
    const std::string finalDiagram = Lines({" -------- ", "/=+=+l+=+\\", "/+=+=+=+=\\",
                                            "/=+=+=+=+\\", "/+=+=+=+=\\", "/=+=+p+=+\\",
                                            "/+=+=+=+=\\", "/=+=+=+=+\\", "/+=+=K=+=\\", " ________ "});
    // The flag alone decides about the starting diagram. The moves are replayed from the given
    // position either way, so both runs end in the same final diagram.
    PublishedGame setUp = PublishedGameText(Header(), "1. e4 *\r\n", start, true);
    EXPECT_EQ(setUp.text, kHeaderLines + "\r\n" + startDiagram + "1. e4 * \r\n" + finalDiagram + "\r\n\r\n");
    // The same position without the Setup flag shows no starting diagram.
    PublishedGame plain = PublishedGameText(Header(), "1. e4 *\r\n", start, false);
    EXPECT_EQ(plain.text, kHeaderLines + "\r\n" + "1. e4 * \r\n" + finalDiagram + "\r\n\r\n");
}

TEST(PublishedGameText, MovesAndCommentPieces) {
    struct Case {
        const char* movetext;
        std::string body;  // what follows the header and its empty line
    };
    const Case cases[] = {
        // Runs of blanks and line ends become one blank; tabs stay.
        {"1.  e4\r\n\r\n e5 {a}\r\n", "1. e4 e5 \r\n" + kAfterE5 + "{a}\r\n" + kAfterE5 + "\r\n"},
        {"1.\te4 e5 {a}\r\n", "1.\te4 e5 \r\n" + kAfterE5 + "{a}\r\n" + kAfterE5 + "\r\n"},
        // Leading blanks of a comment go, its line ends and trailing blanks stay.
        {"1. e4 {  two\r\nlines } e5\r\n", "1. e4 \r\n" + kAfterE4 + "{two\r\nlines }\r\n" + "e5 \r\n" +
                                           kAfterE5 + "\r\n"},
        // A comment of blanks gives "{}"; an empty one no line, but still its diagram.
        {"1. e4 {   } e5 {}\r\n", "1. e4 \r\n" + kAfterE4 + "{}\r\n" + "e5 \r\n" + kAfterE5 + kAfterE5 + "\r\n"},
        // Separators between a comment and the next token are not written.
        {"1. e4 {a} ... e5\r\n", "1. e4 \r\n" + kAfterE4 + "{a}\r\n" + "e5 \r\n" + kAfterE5 + "\r\n"},
        // A comment straight after a move belongs to the position after it, as in the
        // comment index; the moves line then has no trailing blank.
        {"1. e4{x} e5\r\n", "1. e4\r\n" + kAfterE4 + "{x}\r\n" + "e5 \r\n" + kAfterE5 + "\r\n"},
        // A comment before any move: the start position's diagram, no moves line.
        {"{Start} 1. e4 e5\r\n", Lines({" -------- ", "/tJnWlNjT\\", "/OoOoOoOo\\", "/=+=+=+=+\\",
                                    "/+=+=+=+=\\", "/=+=+=+=+\\", "/+=+=+=+=\\", "/pPpPpPpP\\",
                                    "/RhBqKbHr\\", " ________ "}) +
                                 "{Start}\r\n" + "1. e4 e5 \r\n" + kAfterE5 + "\r\n"},
        // "0-1" ends the game: the last line ends with it, and what follows is left out.
        {"1. e4 e5 0-1 {after} 2. Nf3\r\n", "1. e4 e5 0-1\r\n" + kAfterE5 + "\r\n"},
        // NAGs are written as their signs; a "$" inside a comment stays.
        {"1. e4 $1 e5 $14 {a$2} $300 2. Nf3 $146 Nc6 $7\r\n",
         "1. e4 ! e5 \u2A72 \r\n" + kAfterE5 + "{a$2}\r\n" + "2. Nf3 N Nc6 \u25A1 \r\n" +
             kAfterNc6 + "\r\n"},
        // Text after another result is still read.
        {"1. e4 e5 1-0 {after}\r\n", "1. e4 e5 1-0 \r\n" + kAfterE5 + "{after}\r\n" + kAfterE5 + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movetext);
        PublishedGame g = PublishedGameText(Header(), c.movetext, Initial(), false);
        EXPECT_TRUE(g.ok);
        EXPECT_EQ(g.text, kHeaderLines + "\r\n" + c.body + "\r\n");
    }
}

TEST(PublishedGameText, ScoreErrorEndsTheGameWithTheReplaysMessage) {
    PublishedGame g = PublishedGameText(Header(), "1. e4 {a} e5 2. Ke3 Nc6 1-0\r\n", Initial(), false);
    EXPECT_FALSE(g.ok);
    ASSERT_EQ(g.messages.size(), 1u);
    EXPECT_EQ(g.messages[0], "Error in game score near  e5 2. Ke3 Nc6 1-0\r\n");
    // The moves after the comment and the final diagram are missing.
    EXPECT_EQ(g.text, kHeaderLines + "\r\n" + "1. e4 \r\n" + kAfterE4 + "{a}\r\n" +
                          "Error in game score near  e5 2. Ke3 Nc6 1-0\r\n" + "\r\n");  // one line

    // A target that is no square: its own message first.
    g = PublishedGameText(Header(), "1. e4 d5 2. e5 f5 3. exf6 e.p. *\r\n", Initial(), false);
    EXPECT_FALSE(g.ok);
    ASSERT_EQ(g.messages.size(), 2u);
    EXPECT_EQ(g.messages[0], "Error designating rank of square");
    EXPECT_NE(g.text.find("\r\nError designating rank of square\r\nError in game score near "),
              std::string::npos);
}

TEST(PublishedGameText, EmptyHeaderAndNoMoves) {
    PublishedGame g = PublishedGameText(pgn::GameHeader{}, "", Initial(), false);
    EXPECT_TRUE(g.ok);
    // The White and Black lines are written even when empty, while the other header lines are
    // dropped. With no moves there is no moves line, and the final diagram is that of the start
    // position.
    EXPECT_EQ(g.text, "W: \r\nB: \r\n\r\n" + DiagramText(Initial(), kDiagramFontForm) + "\r\n\r\n");
}

TEST(PublishLines, MovesAndCommentLines) {
    struct Case {
        const char* piece;
        const char* moves;
        const char* comment;
    };
    const Case cases[] = {
        {"", "", ""},
        {" \r\n ", "", "{\r\n }\r\n"},
        {"   ", "", "{}\r\n"},
        {"  a  b\r\n", "a b \r\n", "{a  b\r\n}\r\n"},
        {"a\tb", "a\tb\r\n", "{a\tb}\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        std::string moves = "x";
        AppendMovesLine(moves, c.piece);
        EXPECT_EQ(moves, std::string("x") + c.moves);
        std::string comment;
        AppendCommentLine(comment, c.piece);
        EXPECT_EQ(comment, c.comment);
    }
    EXPECT_EQ(GameNumberText(7), " 7 ");
    EXPECT_EQ(GameNumberText(40000), " 40000 ");
}

// The proposed publishing file: the last target of the run, else a text file of its own beside
// the PGN file, never the PGN file itself.
TEST(PublishDefaultName, ProposesATextFileNamedAfterThePgnFile) {
    struct Case {
        const char* lastTarget;
        const char* pgnFile;
        const char* proposed;
    };
    const Case cases[] = {
        {"", "/d/games.pgn", "/d/games.txt"},
        {"", "games.PGN", "games.txt"},
        {"", "/d.x/games", "/d.x/games.txt"},  // a dot in the directory is no extension
        {"", "/d/games.txt", "/d/games.txt.txt"},
        {"", "/d/GAMES.TXT", "/d/GAMES.TXT.txt"},
        {"book.txt", "/d/games.pgn", "book.txt"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PublishDefaultName(c.lastTarget, c.pgnFile), c.proposed) << c.pgnFile;
}

class PublishGameFile : public ::testing::Test {
protected:
    void SetUp() override {
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    platform::TempDir dir;
};

TEST_F(PublishGameFile, AppendsToTheFileKeepingTheNamesCase) {
    const std::string path = dir.FilePath("Notes.txt");
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before PublishGame opens it.
    std::ofstream(path, std::ios::binary) << "before\r\n";
    const std::string expected = PublishedGameText(Header(), kOpenGame, Initial(), false).text;

    PublishGameResult r = PublishGame("  " + path + " ", Header(), kOpenGame, Initial(), false);
    EXPECT_TRUE(r.written) << r.message;
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(r.fileName, path);
    EXPECT_EQ(Read(path), "before\r\n" + expected);

    r = PublishGame(path, Header(), kOpenGame, Initial(), false);
    EXPECT_EQ(Read(path), "before\r\n" + expected + expected);
    EXPECT_EQ(Read(dir.FilePath("NOTES.TXT")), "");  // a different file, never made
}

TEST_F(PublishGameFile, BadNamesTouchNoFile) {
    // An empty answer ends the command.
    PublishGameResult r = PublishGame("   ", Header(), kOpenGame, Initial(), false);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.message.empty());

    // The first name lies in a directory that does not exist; the second is itself a directory.
    for (const std::string& name : {dir.FilePath("missing/notes.txt"), dir.Path()}) {
        r = PublishGame(name, Header(), kOpenGame, Initial(), false);
        EXPECT_FALSE(r.written);
        EXPECT_EQ(r.message, name + " is not a valid file");
    }
}

TEST(PublishGameTo, FullDiskCutsTheFileBackAndSaysSo) {
    // Of the 100 bytes 5 are taken. The header and the first moves line need 76 of the other 95,
    // so the write stops inside the first diagram and leaves a partial game to cut off.
    publish_test::FakeOutput full("old\r\n", 100);
    PublishGameResult r = PublishGameTo(full, "NOTES.TXT", Header(), kOpenGame, Initial(), false);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message,
              "Export to NOTES.TXT failed: No space left on device. Nothing was added to the file.");
    EXPECT_EQ(full.content, "old\r\n");

    // Here all the bytes were taken and only the flush fails; the text must still be removed.
    publish_test::FakeOutput failingSync("old\r\n");
    failingSync.failSync = true;
    r = PublishGameTo(failingSync, "NOTES.TXT", Header(), kOpenGame, Initial(), false);
    EXPECT_FALSE(r.written);
    EXPECT_NE(r.message.find("Input/output error"), std::string::npos);
    EXPECT_EQ(failingSync.content, "old\r\n");
}

}  // namespace
}  // namespace exporting
