/*
 * Checks how PGN text is split into games, how each game is recorded as a number, a first byte and
 * a line count, and how its lines are read back through that record. A typical test writes a text
 * to a scratch directory, indexes it, and compares the records and lines with positions worked out
 * from the text. Line ends, buffer sizes and the two scans are varied, since none of them may
 * change the games found. The PGN file object must outlive the indexing, because lines are read
 * from it afterwards. Further tests cover changed and unreadable files, progress, stopping and the
 * text dump.
 */
#include "pgn/game_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pgn/game_text.h"
#include "pgn_test_files.h"
#include "reference_split.h"

namespace pgn {
// Readable failure output for records.
void PrintTo(const GameIndexRecord& r, std::ostream* os) {
    *os << "{" << r.GameNumber << ", " << r.FirstByte << ", " << r.LineCount << "}";
}
}  // namespace pgn

namespace {

using pgn::GameIndexRecord;

// Reads the records by number, from 1 to RecordCount. A failed read is reported but its value is
// still added, so the vector keeps one entry per record and positions stay in step.
std::vector<GameIndexRecord> AllRecords(const platform::RecordFile& index) {
    std::vector<GameIndexRecord> records;
    for (std::int64_t n = 1; n <= index.RecordCount(); ++n) {
        const platform::Result<GameIndexRecord> r = pgn::ReadGameIndexRecord(index, n);
        EXPECT_TRUE(r.ok) << r.message;
        records.push_back(r.value);
    }
    return records;
}

struct Indexed {
    pgn::IndexResult result;
    std::vector<GameIndexRecord> records;
};

// pgnFile is the caller's, so lines can be read from it after this returns. The index is local and
// ends here, which is why the records are copied out first. Calls with the same dir write the same
// two file names, so a later call replaces the text an earlier pgnFile was opened on.
Indexed IndexBytes(const pgn_test::ScratchDir& dir, const std::string& bytes,
                   platform::ByteFile& pgnFile,
                   std::size_t bufferSize = pgn::PgnLineReader::kDefaultBufferSize,
                   bool widest = true) {
    platform::RecordFile index;
    pgn::IndexOptions options;
    options.bufferSize = bufferSize;
    options.widestInstructions = widest;
    Indexed out;
    out.result = pgn::IndexPgnFile(dir.Write("games.pgn", bytes), pgnFile,
                                   dir.PathOf("ch-pgn.tmp"), index, options);
    EXPECT_TRUE(out.result.ok) << out.result.message;
    out.records = AllRecords(index);
    EXPECT_EQ(static_cast<std::int64_t>(out.records.size()), out.result.gameCount);
    return out;
}

TEST(GameIndexRecordTest, EncodesSixteenLittleEndianBytes) {
    std::uint8_t bytes[pgn::kGameIndexRecordSize];
    pgn::EncodeGameIndexRecord({3, 517, 22}, bytes);
    // Four bytes of game number, eight of first byte and four of line count, low byte first: 517
    // is 2 * 256 + 5, so it is stored as 05 02.
    const std::uint8_t expected[] = {3, 0, 0, 0, 0x05, 0x02, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(expected)));

    // Positions past 4 GiB and counts past 16 bits survive the trip.
    for (GameIndexRecord r : {GameIndexRecord{5000000, 6000000000LL, 70000},
                              GameIndexRecord{2147483647, 1, 1}}) {
        // 6000000000 is above 4294967296 and 70000 above 65535, so a position cut to 32 bits or a
        // count cut to 16 would come back changed. 2147483647 is the largest game number a signed
        // 32-bit field can hold.
        pgn::EncodeGameIndexRecord(r, bytes);
        EXPECT_EQ(pgn::DecodeGameIndexRecord(bytes), r);
    }
}

// The start of each line of a text, 1-based, under a line end of `lineEndSize` bytes.
std::vector<std::int64_t> LineStarts(const std::string& lfText, std::size_t lineEndSize) {
    // The first line starts at 1 even in an empty text. For an a, a line end and a b, with
    // two-byte line ends, the result is 1 and 4: the a moves the position to 2 and the line end
    // moves it to 4. A text that ends in a line end gets one more start, just past its last byte.
    std::vector<std::int64_t> starts{1};
    std::int64_t at = 1;
    for (char c : lfText) {
        at += c == '\n' ? static_cast<std::int64_t>(lineEndSize) : 1;
        if (c == '\n') starts.push_back(at);
    }
    return starts;
}

// One game as the window would show it: where it is, its Event and its movetext.
struct ExpectedGame {
    int firstLine;  // 1-based line number of its first line
    int lineCount;
    std::string event;
    std::string movetext;  // lines joined by CR LF, as the text box holds them
};

// Checks the games of an indexed file one by one: record, lines read back, header and moves.
void ExpectGames(const platform::ByteFile& pgnFile, const Indexed& got,
                 const std::vector<ExpectedGame>& expected, const std::vector<std::int64_t>& starts,
                 const std::string& what) {
    // Stops on a different count, as the loop uses the positions of expected to index got.records.
    // The assert returns only from this helper, so the caller goes on to its next run.
    ASSERT_EQ(got.records.size(), expected.size()) << what;
    for (std::size_t g = 0; g < expected.size(); ++g) {
        const ExpectedGame& e = expected[g];
        const GameIndexRecord want{static_cast<std::int32_t>(g + 1), starts[e.firstLine - 1], e.lineCount};
        EXPECT_EQ(got.records[g], want) << what << ", game " << g + 1;
        const auto lines = pgn::ReadGameLines(pgnFile, got.records[g]);
        ASSERT_TRUE(lines.ok) << lines.message;
        pgn::GameText text = pgn::SplitGameLines(lines.value);
        EXPECT_EQ(text.header.Event, e.event) << what << ", game " << g + 1;
        // The movetext ends each line with CR LF, the last one included, while the expected text
        // leaves that last one out. A game without moves gives an empty text with no line end.
        EXPECT_EQ(text.movetext, e.movetext.empty() ? "" : e.movetext + "\r\n") << what << ", game " << g + 1;
    }
}

// Each case in LF form, checked again with CR and CR LF line ends (same games, positions
// moved by the longer line ends) and with buffers small enough to put game starts on and
// around every fill boundary.
TEST(GameIndexTest, GamesAreSplitByBlankLinesAndTagLines) {
    // Several cases turn on what a line beginning with a bracket means. A name right after the
    // bracket, ended by white space, a colon or the closing bracket, makes a tag line with or
    // without quotes, so [Event B] starts a new game after moves. [%clk 0:01], [[ x and [Ro1.und
    // "1"] are movetext. A tag line after one of these starts a new game, which is why a stray
    // bracket line among tags splits one header into two games.
    struct Case {
        const char* name;
        std::string lfText;
        std::vector<ExpectedGame> expected;
    };
    const std::string longValue(100000, 'x');
    const std::vector<Case> cases = {
        {"two games", "[Event \"A\"]\n[Site \"s\"]\n\n1. e4 *\n\n[Event \"B\"]\n\n1. d4 *\n",
         {{1, 4, "A", "1. e4 *"}, {6, 3, "B", "1. d4 *"}}},
        {"two blank lines after the tags", "[Event \"A\"]\n\n\n1. e4 *\n\n[Event \"B\"]\n\n1. d4 *\n",
         {{1, 4, "A", "1. e4 *"}, {6, 3, "B", "1. d4 *"}}},
        {"three blank lines after the tags", "[Event \"A\"]\n\n\n\n1. e4\ne5 *\n",
         {{1, 6, "A", "1. e4\r\ne5 *"}}},
        {"two and three blank lines after the moves",
         "[Event \"A\"]\n\n1. e4 *\n\n\n[Event \"B\"]\n\n1. d4 *\n\n\n\n[Event \"C\"]\n\n*\n",
         {{1, 3, "A", "1. e4 *"}, {6, 3, "B", "1. d4 *"}, {12, 3, "C", "*"}}},
        {"no blank line before a tag", "[Event \"A\"]\n\n1. e4 *\n[Event \"B\"]\n\n1. d4 *\n",
         {{1, 3, "A", "1. e4 *"}, {4, 3, "B", "1. d4 *"}}},
        {"indented tag line without quotes after the moves",
         "[Event \"A\"]\n\n1. e4 *\n  [Event B]\n\n1. d4 *\n",
         {{1, 3, "A", "1. e4 *"}, {4, 3, "B", "1. d4 *"}}},
        {"a bracket comment in the moves is no tag", "[Event \"A\"]\n\n1. e4\n[%clk 0:01] e5 *\n",
         {{1, 4, "A", "1. e4\r\n[%clk 0:01] e5 *"}}},
        {"moves straight after the tags",
         "[Event \"A\"]\n[White \"X\"]\n1. e4 e5 2. Nf3 *\n\n[Event \"B\"]\n\n1. d4 d5 *\n",
         {{1, 3, "A", "1. e4 e5 2. Nf3 *"}, {5, 3, "B", "1. d4 d5 *"}}},
        {"no blank line anywhere, a tag longer than a block",
         "[Event \"A\"]\n[Annotator \"" + std::string(70, 'a') + "\"]\n1. e4\ne5 *\n[Event \"B\"]\n1. d4 *\n",
         {{1, 4, "A", "1. e4\r\ne5 *"}, {5, 2, "B", "1. d4 *"}}},
        {"an escape line stays in the header, a bracket remark begins the moves",
         "[Event \"A\"]\n% note\n[%clk 0:01] 1. e4 *\n[Event \"B\"]\n[ If 1. d4 ]\n",
         {{1, 3, "A", "[%clk 0:01] 1. e4 *"}, {4, 2, "B", "[ If 1. d4 ]"}}},
        {"a bracket remark after many tags, among them rarer names",
         "[Event \"A\"]\n[Site \"S\"]\n[Date \"D\"]\n[White_Team \"W\"]\n[Black:2 \"B\"]\n[Round]\n"
         "[Result\t\"*\"]\n[%evp 0,1]\n[Event \"B\"]\n\n*\n",
         {{1, 8, "A", "[%evp 0,1]"}, {9, 3, "B", "*"}}},
        {"a bracket line whose name runs into a dot, between tag lines",
         "[Event \"A\"]\n[Site \"S\"]\n[Ro1.und \"1\"]\n[Date \"D\"]\n\n*\n",
         {{1, 3, "A", "[Ro1.und \"1\"]"}, {4, 3, "", "*"}}},
        {"a bracket line whose name runs into a dot past a block's end",
         "[Event \"" + std::string(40, 'x') + "\"]\n[Abcdefghijklmnop.q]\n[Date \"D\"]\n\n*\n",
         {{1, 2, std::string(40, 'x'), "[Abcdefghijklmnop.q]"}, {3, 3, "", "*"}}},
        {"a line [[ x between tag lines is movetext",
         "[Event \"A\"]\n[[ x\n[Date \"D\"]\n\n*\n",
         {{1, 2, "A", "[[ x"}, {3, 3, "", "*"}}},
        {"a line [[ x after a tag that fills a block",
         "[Event \"" + std::string(50, 'x') + "\"]\n[[ x\n[Date \"D\"]\n[Site \"S\"]\n\n*\n",
         {{1, 2, std::string(50, 'x'), "[[ x"}, {3, 4, "", "*"}}},
        {"a line of only a byte order mark is blank", "[Event \"A\"]\n\xEF\xBB\xBF\n1. e4 *\n",
         {{1, 3, "A", "1. e4 *"}}},
        {"games with no tags", "1. e4 e5 *\n\n1. d4 d5\n2. c4 *\n",
         {{1, 1, "", "1. e4 e5 *"}, {3, 2, "", "1. d4 d5\r\n2. c4 *"}}},
        {"moves without tags after a game", "[Event \"A\"]\n\n1. e4 *\n\n1. d4 *\n",
         {{1, 3, "A", "1. e4 *"}, {5, 1, "", "1. d4 *"}}},
        {"headers without moves", "[Event \"A\"]\n\n[Event \"B\"]\n\n\n[Event \"C\"]\n",
         {{1, 2, "A", ""}, {3, 2, "B", ""}, {6, 2, "C", ""}}},
        {"blank lines of spaces and tabs", "[Event \"A\"]\n \t \n\t\n1. e4 *\n  \n[Event \"B\"]\n\n*\n",
         {{1, 4, "A", "1. e4 *"}, {6, 3, "B", "*"}}},
        {"escape lines", "% first\n[Event \"A\"]\n\n% before moves\n1. e4 *\n\n% alone\n\n[Event \"B\"]\n\n*\n",
         {{1, 5, "A", "% before moves\r\n1. e4 *"}, {9, 3, "B", "*"}}},
        {"blank lines before the first game", "\n  \n[Event \"A\"]\n\n1. e4 *\n", {{3, 3, "A", "1. e4 *"}}},
        {"last game without line end", "[Event \"A\"]\n\n1. e4 e5", {{1, 3, "A", "1. e4 e5"}}},
        {"tags only at the end", "[Event \"A\"]\n[Site \"B\"]\n", {{1, 3, "A", ""}}},
        {"eof mark at the end", "[Event \"A\"]\n\nm\n\x1a", {{1, 3, "A", "m"}}},
        {"byte order marks at the start and after a joint",
         "\xEF\xBB\xBF[Event \"A\"]\n\nm\n\n\xEF\xBB\xBF[Event \"B\"]\n\nn\n",
         {{1, 3, "A", "m"}, {5, 3, "B", "n"}}},
        {"a first line of 600 bytes", "[Event \"" + std::string(600, 'y') + "\"]\n\n*\n",
         {{1, 3, std::string(600, 'y'), "*"}}},
        {"a first line of 100,000 bytes", "[Event \"" + longValue + "\"]\n\n*\n\n[Event \"B\"]\n\n*",
         {{1, 3, longValue, "*"}, {5, 3, "B", "*"}}},
        // Inside a brace comment every line is comment text, whatever it holds.
        {"a blank line in a comment", "[Event \"A\"]\n\n20. Nc5 {\n\nNow Fritz sees it} Nd7 *\n\n[Event \"B\"]\n\n*\n",
         {{1, 5, "A", "20. Nc5 {\r\n\r\nNow Fritz sees it} Nd7 *"}, {7, 3, "B", "*"}}},
        {"a line of blanks in a comment", "1. e4 {a\n \t \nb} e5\n\n*\n", {{1, 3, "", "1. e4 {a\r\n \t \r\nb} e5"}, {5, 1, "", "*"}}},
        {"a bracket remark opening a comment line",
         "[Event \"A\"]\n\n1. e4 {\n[clk 1:05:23 ] comment on move 2. Nf3} e5 *\n",
         {{1, 4, "A", "1. e4 {\r\n[clk 1:05:23 ] comment on move 2. Nf3} e5 *"}}},
        {"a comment line beginning [long-range]", "1. e4 {The\n[long-range] Bishop rules} *\n",
         {{1, 2, "", "1. e4 {The\r\n[long-range] Bishop rules} *"}}},
        {"a tag line, an escape line and a clock in a comment",
         "[Event \"A\"]\n\n1. e4 { quoted:\n[Event \"Fake\"]\n% not an escape\n[%clk 0:01]\n; nor this\n} e5 *\n",
         {{1, 8, "A", "1. e4 { quoted:\r\n[Event \"Fake\"]\r\n% not an escape\r\n[%clk 0:01]\r\n; nor this\r\n} e5 *"}}},
        {"a long comment across blocks with blank lines",
         "1. e4 {" + std::string(150, 'x') + "\n\n\n" + std::string(150, 'y') + "\n[Event \"F\"]}\n\n1. d4 *\n",
         {{1, 5, "", "1. e4 {" + std::string(150, 'x') + "\r\n\r\n\r\n" + std::string(150, 'y') + "\r\n[Event \"F\"]}"},
          {7, 1, "", "1. d4 *"}}},
        {"a comment left open to the end of the file", "[Event \"A\"]\n\n1. e4 {open\n\n[Event \"B\"]\n",
         {{1, 5, "A", "1. e4 {open\r\n\r\n[Event \"B\"]"}}},
        {"an open comment before an end-of-file mark", "1. e4 {open\n\x1a", {{1, 1, "", "1. e4 {open"}}},
        // A ";" comment or an escape line opens nothing, and a "}" ends the comment it is in.
        {"a brace after a semicolon opens nothing", "1. e4 ; a { b\n\n[Event \"B\"]\n\n*\n",
         {{1, 1, "", "1. e4 ; a { b"}, {3, 3, "B", "*"}}},
        {"a brace on an escape line opens nothing", "1. e4\n% {x\n\n*\n", {{1, 2, "", "1. e4\r\n% {x"}, {4, 1, "", "*"}}},
        {"a semicolon in a comment hides nothing", "1. e4 { a ; b } e5\n\n*\n", {{1, 1, "", "1. e4 { a ; b } e5"}, {3, 1, "", "*"}}},
        {"braces do not nest", "1. e4 { a { b } e5\n\n*\n", {{1, 1, "", "1. e4 { a { b } e5"}, {3, 1, "", "*"}}},
        {"a tag line after closed comments starts a game",
         "{a} 1. e4 {b\nc} e5\n[Event \"B\"]\n\n*\n", {{1, 2, "", "{a} 1. e4 {b\r\nc} e5"}, {3, 3, "B", "*"}}},
        {"a comment straight after the tags", "[Event \"A\"]\n{a\n\nb} 1. e4 *\n\n*\n",
         {{1, 4, "A", "{a\r\n\r\nb} 1. e4 *"}, {6, 1, "", "*"}}},
        {"empty file", "", {}},
        {"blank lines only", "\n   \n\t\n", {}},
    };
    pgn_test::ScratchDir dir;
    for (const Case& c : cases) {
        for (std::string_view lineEnd : {"\n", "\r", "\r\n"}) {
            const std::string bytes = pgn_test::WithLineEnds(c.lfText, lineEnd);
            const std::vector<std::int64_t> starts = LineStarts(c.lfText, lineEnd.size());
            // The plain reading the corpus files are checked against finds the same games.
            const std::vector<reference::Game> plain = reference::Games(reference::Lines(bytes));
            // Stops before the loop, which uses g on both lists. Holding the plain reader to the
            // table matters beyond this test, since the corpus and double bracket tests take their
            // expected games from it.
            ASSERT_EQ(plain.size(), c.expected.size()) << c.name << ", line end " << lineEnd.size();
            for (std::size_t g = 0; g < plain.size(); ++g) {
                EXPECT_EQ(plain[g].firstByte, starts[c.expected[g].firstLine - 1])
                    << c.name << ", game " << g + 1;
                EXPECT_EQ(plain[g].lineCount, c.expected[g].lineCount)
                    << c.name << ", game " << g + 1;
            }
            // The sizes run from 2, less than a three-byte byte order mark, through 70, just past
            // one 64-byte block, to 4096. With both scans and three line ends, each case is
            // indexed 36 times.
            for (std::size_t size : {2, 3, 5, 8, 70, 4096}) {
                for (bool widest : {true, false}) {
                    platform::ByteFile pgnFile;
                    Indexed got = IndexBytes(dir, bytes, pgnFile, size, widest);
                    ExpectGames(pgnFile, got, c.expected, starts,
                                std::string(c.name) + ", line end " + std::to_string(lineEnd.size()) +
                                    (lineEnd == "\r" ? " (CR)" : "") + ", buffer " +
                                    std::to_string(size) + (widest ? "" : ", portable scan"));
                }
            }
        }
    }
}

// A line "[[ x" among tag lines is movetext on both scans, wherever it falls in a 64-byte block
// (the tag before it grows a byte at a time), under every line end and buffer size: the games
// are those of the plain reading.
TEST(GameIndexTest, DoubleBracketLineAmongTagsIsMovetextOnBothScans) {
    pgn_test::ScratchDir dir;
    // The first tag is 10 + pad bytes long, so with LF the line [[ x starts at offset 11 for pad 0
    // and at 81 for pad 70. These 71 offsets cover every place in a 64-byte block, crossing from
    // its last byte to the next block between pad 52 and pad 53.
    for (std::size_t pad = 0; pad <= 70; ++pad) {
        const std::string firstTag = "[Event \"" + std::string(pad, 'x') + "\"]";
        const std::string lfText = firstTag +
                                   "\n[[ x\n[Date \"D\"]\n\n*\n\n"
                                   "[Event \"B\"]\n[Site \"S\"]\n[[ x\n\n"
                                   "1. e4 *\n";
        for (std::string_view lineEnd : {"\n", "\r\n"}) {
            const std::string bytes = pgn_test::WithLineEnds(lfText, lineEnd);
            // The four games are the first tag with [[ x, the Date tag with its star, Event B and
            // Site with the second [[ x, and 1. e4 on its own, cut off from its header by a
            // movetext line and a blank line.
            const std::vector<reference::Game> expected = reference::Games(reference::Lines(bytes));
            // The plain reading: "[[ x" ends each header it follows, so four games.
            ASSERT_EQ(expected.size(), 4u) << "pad " << pad;
            ASSERT_EQ(expected[0].lines, (std::vector<std::string>{firstTag, "[[ x"}));
            for (std::size_t size : {3, 70, 4096}) {
                for (bool widest : {true, false}) {
                    const std::string what = "pad " + std::to_string(pad) + ", line end " +
                                             std::to_string(lineEnd.size()) + ", buffer " +
                                             std::to_string(size) + (widest ? "" : ", portable scan");
                    platform::ByteFile pgnFile;
                    const Indexed got = IndexBytes(dir, bytes, pgnFile, size, widest);
                    ASSERT_EQ(got.records.size(), expected.size()) << what;
                    for (std::size_t g = 0; g < expected.size(); ++g) {
                        const GameIndexRecord want{static_cast<std::int32_t>(g + 1),
                                                   expected[g].firstByte,
                                                   static_cast<std::int32_t>(expected[g].lineCount)};
                        EXPECT_EQ(got.records[g], want) << what << ", game " << g + 1;
                    }
                }
            }
        }
    }
}

// Collections joined with cat from files with different line ends read as their parts do;
// the first line end found decides how the file is written.
TEST(GameIndexTest, FilesJoinedFromPartsWithDifferentLineEnds) {
    const std::string part = "[Event \"A\"]\n[Site \"s\"]\n\n1. e4\ne5 *\n\n[Event \"B\"]\n\n1. d4 *\n";
    struct Case {
        std::vector<std::string_view> lineEnds;
        pgn::PgnLineEnding detected;
    };
    // Each kind of line end comes first once, so neither a fixed answer nor the kind used last
    // would pass.
    const Case cases[] = {
        {{"\n", "\r\n", "\r"}, pgn::kLineEndingLf},
        {{"\r\n", "\n", "\r"}, pgn::kLineEndingCrLf},
        {{"\r", "\r\n", "\n"}, pgn::kLineEndingCr},
    };
    pgn_test::ScratchDir dir;
    for (const Case& c : cases) {
        std::string bytes;
        std::vector<ExpectedGame> expected;
        std::vector<std::int64_t> starts;
        int linesBefore = 0;
        for (std::string_view lineEnd : c.lineEnds) {
            for (std::int64_t s : LineStarts(part, lineEnd.size())) {
                // s is 1-based within its part, so adding the bytes already joined gives the
                // 1-based position in the whole text: after 100 bytes, a part's first line starts
                // at 101. This has to run before the part itself is added to bytes.
                starts.push_back(static_cast<std::int64_t>(bytes.size()) + s);
            }
            starts.pop_back();  // the part's end is the next part's first line
            bytes += pgn_test::WithLineEnds(part, lineEnd);
            expected.push_back({linesBefore + 1, 5, "A", "1. e4\r\ne5 *"});
            expected.push_back({linesBefore + 7, 3, "B", "1. d4 *"});
            linesBefore += 9;
        }
        // Puts back the entry popped for the last part, which has no part after it to supply that
        // position.
        starts.push_back(static_cast<std::int64_t>(bytes.size()) + 1);
        for (std::size_t size : {3, 4096}) {
            platform::ByteFile pgnFile;
            Indexed got = IndexBytes(dir, bytes, pgnFile, size);
            EXPECT_EQ(got.result.lineEnding, c.detected);
            ExpectGames(pgnFile, got, expected, starts, "joined, buffer " + std::to_string(size));
        }
    }
}

TEST(GameIndexTest, FirstLineEndDecidesTheKindHoweverFarItIs) {
    pgn_test::ScratchDir dir;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexOptions options;
    // Only the last case falls back on this value. The first two expect a different kind, so they
    // would fail if it won over a line end in the text.
    options.previousLineEnding = pgn::kLineEndingCr;
    const std::string first = "[Event \"" + std::string(100000, 'x') + "\"]";
    struct Case {
        std::string bytes;
        pgn::PgnLineEnding expected;
    };
    // In the first three cases other kinds of line end follow the first one and must not change
    // the answer.
    const Case cases[] = {
        {first + "\n\r\n1. e4\r\n", pgn::kLineEndingLf},
        {first + "\r\n\n1. e4\r", pgn::kLineEndingCrLf},
        {first + "\r\r1. e4\n", pgn::kLineEndingCr},
        {first, pgn::kLineEndingCr},  // no line end at all: the earlier kind stays in force
    };
    for (const Case& c : cases) {
        auto r = pgn::IndexPgnFile(dir.Write("a.pgn", c.bytes), pgnFile, dir.PathOf("i.tmp"), index,
                                   options);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.lineEnding, c.expected);
        EXPECT_EQ(r.gameCount, 1);
    }
}

TEST(GameIndexTest, GameLinesReadBackTheSameUnderEveryLineEnd) {
    // The two blank lines between the games belong to neither, while the one after each header is
    // kept as an empty line. The last line has no line end and must still be read whole.
    const std::string lfText =
        "[Event \"A\"]\n[White \"W\"]\n\n1. e4 {x}\ne5 *\n\n\n[Event \"B\"]\n\n1. d4 *";
    const std::vector<std::vector<std::string>> expected = {
        {"[Event \"A\"]", "[White \"W\"]", "", "1. e4 {x}", "e5 *"},
        {"[Event \"B\"]", "", "1. d4 *"},
    };
    pgn_test::ScratchDir dir;
    for (std::string_view lineEnd : {"\n", "\r", "\r\n"}) {
        platform::ByteFile pgnFile;
        platform::RecordFile index;
        auto r = pgn::IndexPgnFile(dir.Write("g.pgn", pgn_test::WithLineEnds(lfText, lineEnd)),
                                   pgnFile, dir.PathOf("i.tmp"), index);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.gameCount, 2);
        for (int n = 1; n <= 2; ++n) {
            const auto record = pgn::ReadGameIndexRecord(index, n);
            ASSERT_TRUE(record.ok);
            const auto lines = pgn::ReadGameLines(pgnFile, record.value);
            ASSERT_TRUE(lines.ok) << lines.message;
            EXPECT_EQ(lines.value, expected[n - 1])
                << "game " << n << ", line end " << lineEnd.size();
        }
    }
}

TEST(GameIndexTest, ChangedFileIsReportedNotMisread) {
    pgn_test::ScratchDir dir;
    // 29 bytes: game 1 and its separator take 12, so game 2 starts at byte 13 and its three lines
    // run to the end.
    std::string path = dir.Write("g.pgn", "[A]\n\n1. e4\n\n[B]\n\n1. d4 d5 c4\n");
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    auto r = pgn::IndexPgnFile(path, pgnFile, dir.PathOf("i.tmp"), index);
    ASSERT_TRUE(r.ok);
    const platform::Status unchanged = pgn::CheckUnchangedSinceIndexed(pgnFile, r.stamp);
    EXPECT_TRUE(unchanged.ok) << unchanged.message;
    // Read before the file is cut, so this record goes on asking for three lines from byte 13
    // whatever happens to the file.
    const auto second = pgn::ReadGameIndexRecord(index, 2);
    ASSERT_TRUE(second.ok);

    // The cut is made through the path while pgnFile is still in use. 16 bytes keep the 12 of game
    // 1 and then [B] with its line end, so the moves the record counts on are missing.
    ASSERT_EQ(::truncate(path.c_str(), 16), 0);  // game 2 now ends after its header
    const auto cutShort = pgn::ReadGameLines(pgnFile, second.value);
    EXPECT_FALSE(cutShort.ok);
    EXPECT_NE(cutShort.message.find("changed"), std::string::npos) << cutShort.message;
    const platform::Status changed = pgn::CheckUnchangedSinceIndexed(pgnFile, r.stamp);
    EXPECT_FALSE(changed.ok);
    EXPECT_NE(changed.message, "");

    // Five bytes end before byte 13, so here even the start of the game lies outside the file.
    ASSERT_EQ(::truncate(path.c_str(), 5), 0);  // game 2 is gone altogether
    EXPECT_FALSE(pgn::ReadGameLines(pgnFile, second.value).ok);
}

TEST(GameIndexTest, UnreadableFilesAreReported) {
    pgn_test::ScratchDir dir;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    for (const std::string& path : {dir.PathOf("missing.pgn"), dir.PathOf("")}) {
        auto r = pgn::IndexPgnFile(path, pgnFile, dir.PathOf("i.tmp"), index);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
    }
    auto r = pgn::IndexPgnFile(dir.Write("a.pgn", "[A]\n"), pgnFile,
                               dir.PathOf("no/dir/i.tmp"), index);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("no/dir/i.tmp"), std::string::npos) << r.message;
}

TEST(GameIndexTest, ProgressIsReportedAndIndexingCanBeStopped) {
    std::string text;
    // The 10 games with a one-digit name take 22 bytes each and the 15 others 23, which makes 565
    // bytes, nearly nine buffers of 64. That leaves room for the more than five reports expected
    // below.
    for (int i = 0; i < 25; ++i) text += "[Event \"" + std::to_string(i) + "\"]\n\n1. e4 *\n\n";
    pgn_test::ScratchDir dir;
    std::string path = dir.Write("g.pgn", text);
    platform::ByteFile pgnFile;
    platform::RecordFile index;

    std::vector<pgn::IndexProgress> seen;
    pgn::IndexOptions options;
    options.bufferSize = 64;
    // With no time to wait between reports, their number does not depend on how fast the machine
    // is.
    options.progressInterval = std::chrono::milliseconds(0);
    options.progress = [&](const pgn::IndexProgress& p) {
        seen.push_back(p);
        return true;
    };
    auto r = pgn::IndexPgnFile(path, pgnFile, dir.PathOf("i.tmp"), index, options);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.gameCount, 25);
    ASSERT_GT(seen.size(), 5u);
    // Bytes must rise with each report, but a stretch of text may complete no game, so gamesFound
    // is allowed to stay the same.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].gamesFound, seen[i - 1].gamesFound);
        EXPECT_GT(seen[i].bytesRead, seen[i - 1].bytesRead);
        EXPECT_EQ(seen[i].totalBytes, static_cast<std::int64_t>(text.size()));
    }
    EXPECT_GT(seen.back().gamesFound, 15);

    // Stopping at the fourth report keeps exactly the games completed by then.
    int calls = 0;
    std::int64_t gamesAtStop = 0;
    options.progress = [&](const pgn::IndexProgress& p) {
        gamesAtStop = p.gamesFound;
        // True for calls 1 to 3 and false for the fourth, which asks the indexing to stop. The
        // count is noted before that answer, so gamesAtStop is left at the value of the fourth
        // report.
        return ++calls < 4;
    };
    r = pgn::IndexPgnFile(path, pgnFile, dir.PathOf("i.tmp"), index, options);
    // Being stopped is not a failure: ok stays true, and the index can be read for the games it
    // has.
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.gameCount, gamesAtStop);
    EXPECT_LT(r.gameCount, 25);
    EXPECT_EQ(index.RecordCount(), r.gameCount);
    EXPECT_EQ(r.message, "Indexing stopped after " + std::to_string(r.gameCount) +
                             (r.gameCount == 1 ? " game" : " games"));
    auto records = AllRecords(index);
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].GameNumber, int(i + 1));
}

TEST(GameIndexTest, TableHeadsTheDumpsColumnsAndAlignsThem) {
    const std::string dump = pgn::GameIndexDumpLine({1, 1, 13}) +
                             pgn::GameIndexDumpLine({2, 123456789012, 4}) + "no numbers\r\n" +
                             pgn::GameIndexDumpLine({3, 517, -2});
    // The columns are 10, 17 and 11 characters wide with the numbers set to the right:
    // 123456789012 has 12 digits and gets 5 blanks before it. The dump line without numbers leaves
    // no row.
    EXPECT_EQ(pgn::GameIndexTable(dump),
              "      Game       First byte      Lines\r\n"
              "         1                1         13\r\n"
              "         2     123456789012          4\r\n"
              "         3              517         -2\r\n");
}

TEST(GameIndexTest, DumpWritesOneTextLinePerRecord) {
    // Each number has a place for its sign in front, blank or minus, and a blank behind it, so 3
    // and 517 are two blanks apart but 0 and -20 only one.
    EXPECT_EQ(pgn::GameIndexDumpLine({3, 517, 22}), " 3  517  22 \r\n");
    EXPECT_EQ(pgn::GameIndexDumpLine({-1, 0, -20}), "-1  0 -20 \r\n");

    pgn_test::ScratchDir dir;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    // Game 1 takes 15 bytes and the blank line after it one more, so [C] starts at byte 17.
    auto r = pgn::IndexPgnFile(dir.Write("g.pgn", "[A]\n[B]\n\n1. e4\n\n[C]\n\n1. d4\n"), pgnFile,
                               dir.PathOf("i.tmp"), index);
    ASSERT_TRUE(r.ok);
    std::string dump = dir.PathOf("TempData.Tmp");
    // These 31 bytes are more than the 23 the dump writes, so writing over the file without
    // emptying it would leave a tail behind.
    dir.Write("TempData.Tmp", "old content that must go away\r\n");
    ASSERT_EQ(pgn::DumpGameIndex(index, dump).message, "");
    std::ifstream in(dump, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), " 1  1  4 \r\n 2  17  3 \r\n");

    std::string bad = dir.PathOf("no/dir/TempData.Tmp");
    const platform::Status refused = pgn::DumpGameIndex(index, bad);
    EXPECT_FALSE(refused.ok);
    // The error has to name the path that could not be written, not only say that the dump failed.
    EXPECT_NE(refused.message.find(bad), std::string::npos) << refused.message;
}

}  // namespace
