#include "pgn/tag_reader.h"

#include <gtest/gtest.h>

namespace pgn {
namespace {

TEST(TagReader, CutsNameAndValue) {
    struct Case {
        const char* line;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"[Event \"Wch\"]", "Event", "Wch"},
        {"[Event MyClub]", "Event", "MyClub"},           // no quotes: split at the blank
        {"[Event: \"X\"]", "Event", "X"},                // name cut before ":"
        {"[event \"x\"]", "event", "x"},                 // the name's letter case is kept
        {"[ Site   \"  Riga  \" ]", "Site", "Riga"},     // blanks around name and value go
        {"Event \"no bracket\"", "Event", "no bracket"}, // the name starts at the first character
        {"[Event \"open", "Event", "ope"},               // no closing quote: line's last char dropped
        {"[White \"O\\\"Kelly\"]", "White", "O\"Kelly"}, // \" is a quote inside the value
        {"[Site \"C:\\\\games\"]", "Site", "C:\\games"}, // \\ is one backslash
        {"[Site \"a\\b\"]", "Site", "a\\b"},             // any other backslash stays as it is
        // The value ends at the last quote before the closing "]": quotes a file left
        // unescaped inside it stay part of it.
        {"[Event \"a\" \"b\"]", "Event", "a\" \"b"},
        {"[Annotator \"\"Barnet Chess Club\"\"]", "Annotator", "\"Barnet Chess Club\""},
        {"[Event \"Fritz 5.00 (120\")\"]", "Event", "Fritz 5.00 (120\")"},
        {"[Event \"x [y] z\"]", "Event", "x [y] z"},   // a "]" inside the value
        {"[Event \"a\"b\" ] ", "Event", "a\"b"},      // blanks around the closing "]"
        {"[Event \"a\"b\"", "Event", "a\"b"},         // no "]": the line's last quote
        {"[Event \"\"]", "Event", ""},
        {"[White \"M\xc3\xbcller\"]", "White", "M\xc3\xbcller"},  // bytes kept as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<TagPair> tag = ReadTagLine(c.line);
        ASSERT_TRUE(tag.has_value());
        EXPECT_EQ(tag->Name, c.name);
        EXPECT_EQ(tag->Value, c.value);
    }
}

TEST(TagReader, LinesWithoutANameAreIgnored) {
    for (const char* line : {"[Event]", "junk", "% escape [Event \"not a tag\"]", "\"x\" [Event"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ReadTagLine(line).has_value());
    }
}

TEST(TagReader, FillsTheHeaderFields) {
    GameHeader header;
    for (const char* line :
         {"[Event \"E\"]", "[Site \"S\"]", "[Date \"1979.??.??\"]", "[Round \"3\"]", "[White \"W\"]",
          "[Black \"B\"]", "[ECO \"B20\"]", "[WhiteElo \"2700\"]", "[BLACKELO \"2600\"]",
          "[Annotator \"kept\"]", "[PlyCount \"10\"]", "Opening \"no bracket\"",
          "% escape line"}) {
        ApplyTagLine(header, line);
    }
    // Every line in the shape of a tag pair is kept as written, in order, for writing back.
    const std::vector<TagPair> kept = {{"Event", "E"},          {"Site", "S"},
                                       {"Date", "1979.??.??"},  {"Round", "3"},
                                       {"White", "W"},          {"Black", "B"},
                                       {"ECO", "B20"},          {"WhiteElo", "2700"},
                                       {"BLACKELO", "2600"},    {"Annotator", "kept"},
                                       {"PlyCount", "10"}};
    EXPECT_EQ(header.FileTags, kept);
    EXPECT_EQ(header.Event, "E");
    EXPECT_EQ(header.Site, "S");
    EXPECT_EQ(header.Date, "1979.??.??");
    EXPECT_EQ(header.Round, "3");
    EXPECT_EQ(header.White, "W");
    EXPECT_EQ(header.Black, "B");
    EXPECT_EQ(header.ECO, "B20");
    EXPECT_EQ(header.WhiteELO, "2700");
    EXPECT_EQ(header.BlackELO, "2600");
    EXPECT_EQ(header.Result, ResultOption::NoResult);
}

TEST(TagReader, ResultSelectsItsOption) {
    struct Case {
        const char* value;
        ResultOption option;
    };
    const Case cases[] = {{"1-0", ResultOption::WhiteWins},
                          {"0-1", ResultOption::BlackWins},
                          {"1/2-1/2", ResultOption::Draw},
                          {"*", ResultOption::NoResult},
                          {"(+)-(-)", ResultOption::NoResult}};
    for (const Case& c : cases) {
        GameHeader header;
        ApplyTagLine(header, std::string("[Result \"") + c.value + "\"]");
        EXPECT_EQ(header.Result, c.option) << c.value;
        EXPECT_EQ(header.ResultValue, c.value);
    }
}

TEST(TagReader, SetupOnlyWithValueOne) {
    GameHeader header;
    ApplyTagLine(header, "[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]");
    ApplyTagLine(header, "[SetUp \"0\"]");
    EXPECT_FALSE(header.SetupGame);
    EXPECT_EQ(header.StartFen, "8/8/8/8/8/8/8/K6k w - - 0 1");
    ApplyTagLine(header, "[SetUp \"1\"]");
    EXPECT_TRUE(header.SetupGame);
}

}  // namespace
}  // namespace pgn
