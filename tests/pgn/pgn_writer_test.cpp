/*
 * Checks byte for byte what is written for a game: its tag lines, its movetext broken into lines,
 * and the half-move count a PlyCount tag is brought in line with. Headers come in two ways, with
 * fields set directly as an edited box would leave them, or from tag lines as a file holds them,
 * and several tests turn on the difference. PgnTagHeader takes the header, a flag for an analysis,
 * the line end and the movetext. WithLineEnd and WrapMovetext are tested on plain strings, without
 * a header.
 */
#include "pgn/pgn_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pgn/tag_reader.h"

namespace {

using pgn::GameHeader;
using pgn::ResultOption;

// The separator is part of the piece, so the result ends with it: Repeat("abcd ", 2) is "abcd abcd
// ". Callers append the last word themselves when a line must not end in a blank. A count of zero
// gives an empty string.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Fills just the seven tags that are written even when empty. The optional fields and FileTags
// stay at their defaults, so a test that sets one knows any extra line comes from it.
GameHeader SampleHeader() {
    GameHeader h;
    h.Event = "Club Championship";
    h.Site = "Utrecht";
    h.Date = "2024.03.01";
    h.Round = "4";
    h.White = "Jansen, Piet";
    h.Black = "de Vries, Anna";
    h.Result = ResultOption::Draw;
    return h;
}

// A header as the game's tag lines fill it.
GameHeader ReadHeader(const std::vector<std::string>& lines) {
    GameHeader h;
    for (const std::string& line : lines) pgn::ApplyTagLine(h, line);
    return h;
}

TEST(PgnTagHeaderTest, SevenLinesWhenTheOptionalBoxesAreEmpty) {
    // The movetext may be empty here because the header holds no PlyCount tag to compare with it.
    EXPECT_EQ(pgn::PgnTagHeader(SampleHeader(), false, "\r\n", ""),
              "[Event \"Club Championship\"]\r\n"
              "[Site \"Utrecht\"]\r\n"
              "[Date \"2024.03.01\"]\r\n"
              "[Round \"4\"]\r\n"
              "[White \"Jansen, Piet\"]\r\n"
              "[Black \"de Vries, Anna\"]\r\n"
              "[Result \"1/2-1/2\"]\r\n");
}

TEST(PgnTagHeaderTest, OptionalTagsAndSetUpFollowInOrderWithTheAskedLineEnd) {
    GameHeader h = SampleHeader();
    h.ECO = "C42";
    h.WhiteELO = "2105";
    h.BlackELO = "1998";
    h.SetupGame = true;
    h.StartFen = "8/8/8/8/8/8/k7/K7 w - - 0 1";
    EXPECT_EQ(pgn::PgnTagHeader(h, false, "\n", ""),
              "[Event \"Club Championship\"]\n[Site \"Utrecht\"]\n[Date \"2024.03.01\"]\n"
              "[Round \"4\"]\n[White \"Jansen, Piet\"]\n[Black \"de Vries, Anna\"]\n"
              "[Result \"1/2-1/2\"]\n[ECO \"C42\"]\n[WhiteElo \"2105\"]\n[BlackElo \"1998\"]\n"
              "[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/k7/K7 w - - 0 1\"]\n");

    // An analysis writes SetUp and FEN without SetupGame; of the optional boxes only the
    // filled one is written.
    GameHeader a = SampleHeader();
    a.BlackELO = "1800";
    a.StartFen = "4k3/8/8/8/8/8/8/4K3 b - - 3 40";
    const std::string analysis = pgn::PgnTagHeader(a, true, "\r", "");
    // The six lines before Result are the same as above, so the comparison starts there. If the
    // Result line were missing, substr would throw on npos and the test would fail rather than
    // pass by accident.
    EXPECT_EQ(analysis.substr(analysis.find("[Result")),
              "[Result \"1/2-1/2\"]\r[BlackElo \"1800\"]\r[SetUp \"1\"]\r"
              "[FEN \"4k3/8/8/8/8/8/8/4K3 b - - 3 40\"]\r");
}

TEST(PgnTagHeaderTest, ResultComesFromTheSelectedButton) {
    struct Case {
        ResultOption option;
        const char* text;
    };
    // The option is turned into the tag's text; NoResult still writes a value, the "*" of an
    // unfinished game.
    const Case cases[] = {{ResultOption::WhiteWins, "1-0"},
                          {ResultOption::BlackWins, "0-1"},
                          {ResultOption::Draw, "1/2-1/2"},
                          {ResultOption::NoResult, "*"}};
    for (const Case& c : cases) {
        // A new header for each case leaves Event empty, which the last check needs: the text must
        // open with an empty Event line at position 0.
        GameHeader h;
        h.Result = c.option;
        h.ResultValue = "ignored";  // the tag as once read does not decide what is written
        const std::string text = pgn::PgnTagHeader(h, false, "\r\n", "");
        EXPECT_NE(text.find(std::string("[Result \"") + c.text + "\"]\r\n"), std::string::npos)
            << c.text;
        // Empty boxes still write their lines, with nothing between the quotes.
        EXPECT_EQ(text.find("[Event \"\"]\r\n"), 0u);
    }
}

TEST(PgnTagHeaderTest, ValuesAreEscapedAndReadBackUnchanged) {
    GameHeader h = SampleHeader();
    h.Event = "The \"Open\" C:\\chess";
    h.Site = "line\r\nbreak";
    // A tag without a box goes straight into FileTags as a name and value pair, and its value
    // needs the same escaping as the boxes.
    h.FileTags = {{"Annotator", "say \"hi\" \\o/"}};
    const std::string text = pgn::PgnTagHeader(h, false, "\n", "");
    EXPECT_NE(text.find("[Event \"The \\\"Open\\\" C:\\\\chess\"]\n"), std::string::npos);
    // CR and LF each become one blank, so the pair leaves two. A raw line end would split the tag
    // over two lines; the price is that Site does not read back equal, and it is not among the
    // comparisons below.
    EXPECT_NE(text.find("[Site \"line  break\"]\n"), std::string::npos);
    EXPECT_NE(text.find("[Annotator \"say \\\"hi\\\" \\\\o/\"]\n"), std::string::npos);

    // Every written line reads back to the value the box held.
    GameHeader back;
    std::size_t start = 0;
    // Hands over each line without its LF. Splitting at LF is sound because a value never holds a
    // raw one once written, and the last tag line also ends in LF, so none is left over.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        pgn::ApplyTagLine(back, text.substr(start, end - start));
    }
    EXPECT_EQ(back.Event, h.Event);
    EXPECT_EQ(back.White, h.White);
    EXPECT_EQ(back.Result, ResultOption::Draw);
    // Seven box lines and Annotator make eight: reading a tag line records it in FileTags even
    // when it also fills a box.
    ASSERT_EQ(back.FileTags.size(), 8u);
    EXPECT_EQ(back.FileTags.back(), h.FileTags.back());
}

TEST(PgnTagHeaderTest, EveryOtherTagOfTheGameFollowsTheBoxesInItsOrder) {
    // UTCDate and EventDate contain the names of box tags but are tags of their own, so they must
    // survive. The second Event line is a box tag and must not.
    GameHeader h = ReadHeader({"[Event \"Open\"]", "[Annotator \"Fritz\"]", "[Site \"Riga\"]",
                               "[Date \"1999.01.02\"]", "[Opening \"Sicilian\"]", "[Round \"3\"]",
                               "[White \"A\"]", "[Black \"B\"]", "[Result \"1-0\"]",
                               "[TimeControl \"40/7200\"]", "[Event \"Second Event line\"]",
                               "[UTCDate \"2020.01.01\"]", "[EventDate \"?\"]"});
    // The boxes were edited after the game was loaded: their values are written, and the
    // file's own lines of those tags are not repeated.
    h.Event = "Open 2";
    // The file had no ECO tag, so this one takes its standard place after Result, ahead of the
    // file's other tags.
    h.ECO = "B20";
    EXPECT_EQ(pgn::PgnTagHeader(h, false, "\n", ""),
              "[Event \"Open 2\"]\n[Site \"Riga\"]\n[Date \"1999.01.02\"]\n[Round \"3\"]\n"
              "[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n[ECO \"B20\"]\n"
              "[Annotator \"Fritz\"]\n[Opening \"Sicilian\"]\n[TimeControl \"40/7200\"]\n"
              "[UTCDate \"2020.01.01\"]\n[EventDate \"?\"]\n");
}

TEST(PgnTagHeaderTest, RatingAndSetUpTagsKeepTheGamesSpelling) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // What reading the lines must leave in SetupGame: true for a value of "1" under either
        // spelling of the tag, false for "0" or no such tag.
        bool setUpGame;
        const char* expectedTail;  // from the Result line on
    };
    const char* fen = "[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]";
    const Case cases[] = {
        {"old upper-case spellings stay",
         {"[WhiteELO \"2400\"]", "[BLACKELO \"2300\"]", "[Setup \"1\"]", fen},
         true,
         "[WhiteELO \"2400\"]\n[BLACKELO \"2300\"]\n[Setup \"1\"]\n"
         "[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n"},
        {"standard spellings stay",
         {"[WhiteElo \"2400\"]", "[BlackElo \"2300\"]", "[SetUp \"1\"]", fen},
         true,
         "[WhiteElo \"2400\"]\n[BlackElo \"2300\"]\n[SetUp \"1\"]\n"
         "[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n"},
        // A FEN without SetUp "1" is not the program's start, so it stays as the file has it.
        {"a FEN the program does not use is kept as it stands",
         {"[SetUp \"0\"]", fen},
         false,
         "[SetUp \"0\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n"},
        // Empty rating and ECO tags of the file stay; an empty box the game had no tag for
        // writes nothing.
        {"empty tags of the file stay",
         {"[ECO \"\"]", "[BlackElo \"\"]"},
         false,
         "[ECO \"\"]\n[BlackElo \"\"]\n"},
    };
    for (const Case& c : cases) {
        GameHeader h = ReadHeader(c.lines);
        // Checked first and fatally, since SetupGame influences how the SetUp and FEN lines are
        // written and a wrong value would make the text comparison misleading.
        ASSERT_EQ(h.SetupGame, c.setUpGame) << c.name;
        const std::string text = pgn::PgnTagHeader(h, false, "\n", "");
        // None of the cases has a Result line, so the default option writes "*".
        EXPECT_EQ(text.substr(text.find("[Result")), std::string("[Result \"*\"]\n") + c.expectedTail)
            << c.name;
    }
}

TEST(PgnTagHeaderTest, PlyCountFollowsTheMovetextWritten) {
    struct Case {
        const char* plyCount;
        const char* movetext;
        const char* written;
    };
    // The count, not the old tag, decides the text. In the fourth case e4 and e5 count while d4
    // and d5 stand in a variation, which gives 2.
    const Case cases[] = {
        {"4", "1. e4 e5 2. Nf3 Nc6 *", "4"},                       // matches: kept
        {"04", "1. e4 e5 2. Nf3 Nc6 *", "4"},                      // another text: corrected
        {"4", "1. e4 e5 2. Nf3 *", "3"},                           // a move was deleted
        {"2", "1. e4 {best by test} (1. d4 d5) e5 $1 1/2-1/2", "2"},  // comments, lines, NAGs
        {"0", "", "0"},
    };
    for (const Case& c : cases) {
        GameHeader h;
        h.FileTags = {{"PlyCount", c.plyCount}};
        const std::string text = pgn::PgnTagHeader(h, false, "\n", c.movetext);
        EXPECT_NE(text.find(std::string("[PlyCount \"") + c.written + "\"]\n"), std::string::npos)
            << c.movetext << "\n" << text;
    }
}

TEST(CountHalfMovesTest, CountsTheMainLineMovesAsTheReplayReadsThem) {
    struct Case {
        const char* movetext;
        int count;
    };
    // In the third case the variation, the brace comment and the rest of the ";" line all drop
    // out, leaving e4, e5 and the last d4: 3. The fifth shows that a promotion counts as one move
    // with or without "=".
    const Case cases[] = {
        {"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0", 6},
        {"1.e4 e5 2.O-O O-O-O", 4},
        {"1. e4 (1. d4 d5 2. c4) 1... e5 {a (comment) 2. d4} ; 2. Nf3\r\n2. d4 *", 3},
        {"12... Qxd1+ 13. Kxd1 0-1 14. Ke2", 2},  // the replay ends at 0-1
        {"1. e8=Q Kh7 2. bxa8N", 3},
        {"* ", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pgn::CountHalfMoves(c.movetext), c.count) << c.movetext;
}

TEST(WithLineEndTest, EveryLineEndBecomesTheOneAsked) {
    // A CR LF pair is one line end, so "d" is followed by two and the empty line stays; dropping
    // empty lines is left to WrapMovetext.
    EXPECT_EQ(pgn::WithLineEnd("a\r\nb\rc\nd\r\n\r\ne", "\n"), "a\nb\nc\nd\n\ne");
    // An existing CR LF must not grow a second CR when the LF is converted.
    EXPECT_EQ(pgn::WithLineEnd("a\nb\r\n", "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(pgn::WithLineEnd("\n\r", "\r"), "\r\r");  // LF then CR are two line ends
    EXPECT_EQ(pgn::WithLineEnd("no line end", "\n"), "no line end");
}

TEST(WrapMovetextTest, OneLongLineIsCutAtBlanksFromThe64thCharacter) {
    // 150 characters, a blank every fifth one.
    const std::string text = Repeat("abcd ", 30);
    // Twelve groups of five and four letters make 64. The blank after the 60th character comes too
    // early, so the cut falls on the next one, which the line end replaces. Two such lines use 130
    // of the 150 characters; the last 20 stay together and keep their final blank.
    const std::string line = Repeat("abcd ", 12) + "abcd";  // 64 characters
    ASSERT_EQ(line.size(), 64u);
    EXPECT_EQ(pgn::WrapMovetext(text, "\n"), line + "\n" + line + "\n" + Repeat("abcd ", 4) + "\n");
    EXPECT_EQ(pgn::WrapMovetext(text, "\r\n"),
              line + "\r\n" + line + "\r\n" + Repeat("abcd ", 4) + "\r\n");
}

TEST(WrapMovetextTest, ExistingLinesAreKeptHoweverLong) {
    const std::string a = Repeat("1. e4 e5 ", 11) + "x";  // 100 characters each
    const std::string b = Repeat("2. Nf3 ", 14) + "xx";
    const std::string c = Repeat("z", 100);
    // Both lines have blanks beyond the 64th character and are longer than 64, so they would be
    // cut if they were treated like the single long line above. The size checks guard that
    // premise.
    ASSERT_EQ(a.size(), 100u);
    ASSERT_EQ(b.size(), 100u);
    for (const char* lineEnd : {"\r\n", "\r", "\n"}) {
        EXPECT_EQ(pgn::WrapMovetext(a + "\r\n" + b + "\r\n" + c, lineEnd),
                  a + lineEnd + b + lineEnd + c + lineEnd);
    }
}

TEST(WrapMovetextTest, EdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::string noBlanks = Repeat("x", 90);
    // It has blanks at offsets 65 and 68, so a blank beyond the 64th character is not enough for a
    // cut; the text must also be longer than this.
    const std::string shortRest = Repeat("ab ", 23) + "c";  // 70 characters: not cut
    // Whether a blank line is dropped depends on being inside a brace comment, so several cases
    // place one right after a doubtful brace. Were the "{" after ";" taken as an opening, the
    // blank lines behind it would be kept and a closing "}" added at the end.
    const Case cases[] = {
        {"empty text gives one line end", "", "\n"},
        {"a final line break gives no second line end", "1. e4 e5\r\n", "1. e4 e5\n"},
        {"empty lines are dropped, also in a short rest", "1. e4\r\n\r\n\r\n1... e5\r\n\r\n",
         "1. e4\n1... e5\n"},
        {"lines of blanks would end the game and are dropped", "1. e4\r\n   \r\n2. d4  ",
         "1. e4\n2. d4  \n"},
        {"lines of tabs and blanks are blank lines too", "1. e4\r\n\t \t\r\ne5", "1. e4\ne5\n"},
        {"inside a comment every line is comment text",
         "1. e4 {a\r\n\r\n   \r\n[Event \"Fake\"]\r\n%x\r\n; y\r\nb} e5\r\n\r\n",
         "1. e4 {a\n\n   \n[Event \"Fake\"]\n%x\n; y\nb} e5\n"},
        {"the first } ends a comment", "{a {b}\r\n\r\ne5 {c\r\n\r\n}", "{a {b}\ne5 {c\n\n}\n"},
        {"a brace after ; or in an escape line opens nothing", "1. e4 ; {no\r\n\r\n%{\r\n\r\n2. d4",
         "1. e4 ; {no\n%{\n2. d4\n"},
        {"a comment left open is closed at the end", "1. e4 {open\r\n\r\nstill\r\n",
         "1. e4 {open\n\nstill\n}\n"},
        {"lone CR and LF are line breaks too", "1. e4\n1... e5\r2. d4", "1. e4\n1... e5\n2. d4\n"},
        {"a long line without blanks stays whole", noBlanks, noBlanks + "\n"},
        {"70 characters stay on one line", shortRest, shortRest + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pgn::WrapMovetext(c.text, "\n"), c.expected) << c.name;
    }
}

}  // namespace
