#include "pgn/pgn_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pgn/tag_reader.h"

namespace {

using pgn::GameHeader;
using pgn::ResultOption;

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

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

TEST(PgnTagHeaderTest, SevenLinesWhenTheOptionalBoxesAreEmpty) {
    EXPECT_EQ(pgn::PgnTagHeader(SampleHeader(), false),
              "[Event \"Club Championship\"]\r\n"
              "[Site \"Utrecht\"]\r\n"
              "[Date \"2024.03.01\"]\r\n"
              "[Round \"4\"]\r\n"
              "[White \"Jansen, Piet\"]\r\n"
              "[Black \"de Vries, Anna\"]\r\n"
              "[Result \"1/2-1/2\"]\r\n");
}

TEST(PgnTagHeaderTest, OptionalTagsAndSetupFollowInOrderWithTheAskedLineEnd) {
    GameHeader h = SampleHeader();
    h.ECO = "C42";
    h.WhiteELO = "2105";
    h.BlackELO = "1998";
    h.SetupGame = true;
    h.StartFen = "8/8/8/8/8/8/k7/K7 w - - 0 1";
    EXPECT_EQ(pgn::PgnTagHeader(h, false, "\n"),
              "[Event \"Club Championship\"]\n[Site \"Utrecht\"]\n[Date \"2024.03.01\"]\n"
              "[Round \"4\"]\n[White \"Jansen, Piet\"]\n[Black \"de Vries, Anna\"]\n"
              "[Result \"1/2-1/2\"]\n[ECO \"C42\"]\n[WhiteELO \"2105\"]\n[BlackELO \"1998\"]\n"
              "[Setup \"1\"]\n[FEN \"8/8/8/8/8/8/k7/K7 w - - 0 1\"]\n");

    // An analysis writes Setup and FEN without SetupGame; of the optional boxes only the
    // filled one is written.
    GameHeader a = SampleHeader();
    a.BlackELO = "1800";
    a.StartFen = "4k3/8/8/8/8/8/8/4K3 b - - 3 40";
    const std::string analysis = pgn::PgnTagHeader(a, true, "\r");
    EXPECT_EQ(analysis.substr(analysis.find("[Result")),
              "[Result \"1/2-1/2\"]\r[BlackELO \"1800\"]\r[Setup \"1\"]\r"
              "[FEN \"4k3/8/8/8/8/8/8/4K3 b - - 3 40\"]\r");
}

TEST(PgnTagHeaderTest, ResultComesFromTheSelectedButton) {
    struct Case {
        ResultOption option;
        const char* text;
    };
    const Case cases[] = {{ResultOption::WhiteWins, "1-0"},
                          {ResultOption::BlackWins, "0-1"},
                          {ResultOption::Draw, "1/2-1/2"},
                          {ResultOption::NoResult, "*"}};
    for (const Case& c : cases) {
        GameHeader h;
        h.Result = c.option;
        h.ResultValue = "ignored";  // the tag as once read does not decide what is written
        const std::string text = pgn::PgnTagHeader(h, false);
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
    const std::string text = pgn::PgnTagHeader(h, false, "\n");
    EXPECT_NE(text.find("[Event \"The \\\"Open\\\" C:\\\\chess\"]\n"), std::string::npos);
    EXPECT_NE(text.find("[Site \"line  break\"]\n"), std::string::npos);

    // Every written line reads back to the value the box held.
    GameHeader back;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        pgn::ApplyTagLine(back, text.substr(start, end - start));
    }
    EXPECT_EQ(back.Event, h.Event);
    EXPECT_EQ(back.White, h.White);
    EXPECT_EQ(back.Result, ResultOption::Draw);
}

TEST(WrapMovetextTest, OneLongLineIsCutAtBlanksFromThe64thCharacter) {
    // 150 characters, a blank every fifth one.
    const std::string text = Repeat("abcd ", 30);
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
    const std::string shortRest = Repeat("ab ", 23) + "c";  // 70 characters: not cut
    const Case cases[] = {
        {"empty text gives one line end", "", "\n"},
        {"a final line break gives no second line end", "1. e4 e5\r\n", "1. e4 e5\n"},
        {"empty lines are dropped, also in a short rest", "1. e4\r\n\r\n\r\n1... e5\r\n\r\n",
         "1. e4\n1... e5\n"},
        {"lines of blanks would end the game and are dropped", "1. e4\r\n   \r\n2. d4  ",
         "1. e4\n2. d4  \n"},
        {"lone CR and LF are line breaks too", "1. e4\n1... e5\r2. d4", "1. e4\n1... e5\n2. d4\n"},
        {"a long line without blanks stays whole", noBlanks, noBlanks + "\n"},
        {"70 characters stay on one line", shortRest, shortRest + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pgn::WrapMovetext(c.text, "\n"), c.expected) << c.name;
    }
}

}  // namespace
