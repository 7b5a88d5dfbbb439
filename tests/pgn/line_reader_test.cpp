#include "pgn/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pgn_test_files.h"

namespace {

using pgn::PgnLineReader;

struct ReadLine {
    std::string text;
    std::int64_t firstByte;
    bool operator==(const ReadLine&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ReadLine& l) {
    return os << "{\"" << l.text << "\" @" << l.firstByte << "}";
}

// Reads a whole file; the last entry is the line flagged as last.
std::vector<ReadLine> ReadAll(const std::string& path, pgn::PgnLineEnding ending,
                              std::size_t bufferSize, std::int64_t firstByte = 1) {
    platform::ByteFile file;
    EXPECT_TRUE(file.Open(path)) << file.LastError();
    PgnLineReader reader(file, ending, firstByte, bufferSize);
    std::vector<ReadLine> lines;
    pgn::PgnLine line{};
    do {
        EXPECT_TRUE(reader.ReadPgnLine(line)) << reader.Error();
        lines.push_back({std::string(line.text), line.firstByte});
        if (lines.size() > 100000) break;  // a reader that never ends fails instead of hanging
    } while (!line.last);
    return lines;
}

// Small buffers put line ends (and the two halves of CR LF) across fills and make lines
// longer than the buffer; each must read exactly as with a large buffer.
const std::size_t kBufferSizes[] = {2, 3, 4, 5, 7, 16, 4096, PgnLineReader::kDefaultBufferSize};

TEST(LineReaderTest, LinesAndPositionsForEachLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        pgn::PgnLineEnding ending;
        std::vector<ReadLine> expected;
    };
    const std::string longLine(10000, 'x');
    const std::vector<Case> cases = {
        {"crlf", "ab\r\nc\r\n\r\nd\r\n", pgn::kLineEndingCrLf,
         {{"ab", 1}, {"c", 5}, {"", 8}, {"d", 10}, {"", 13}}},
        {"cr", "ab\rc\r\rd\r", pgn::kLineEndingCr,
         {{"ab", 1}, {"c", 4}, {"", 6}, {"d", 7}, {"", 9}}},
        {"lf", "ab\nc\n\nd\n", pgn::kLineEndingLf,
         {{"ab", 1}, {"c", 4}, {"", 6}, {"d", 7}, {"", 9}}},
        {"none detected reads as crlf", "a\r\nb", pgn::kLineEndingNone, {{"a", 1}, {"b", 4}}},
        {"no final line end", "ab\ncd", pgn::kLineEndingLf, {{"ab", 1}, {"cd", 4}}},
        {"empty file", "", pgn::kLineEndingLf, {{"", 1}}},
        {"eof mark after last line end", "ab\n\x1a", pgn::kLineEndingLf, {{"ab", 1}, {"", 4}}},
        {"eof mark ending the last line", "ab\ncd\x1a", pgn::kLineEndingLf,
         {{"ab", 1}, {"cd", 4}}},
        {"eof mark inside the file is text", "a\x1a\nb", pgn::kLineEndingLf,
         {{"a\x1a", 1}, {"b", 4}}},
        {"lone LF and CR stay in a crlf line", "a\nb\rc\r\nd\r", pgn::kLineEndingCrLf,
         {{"a\nb\rc", 1}, {"d\r", 8}}},
        {"CR CR LF under crlf", "a\r\r\nb", pgn::kLineEndingCrLf, {{"a\r", 1}, {"b", 5}}},
        {"crlf file read as lf keeps CR", "a\r\nb\r\n", pgn::kLineEndingLf,
         {{"a\r", 1}, {"b\r", 4}, {"", 7}}},
        {"line longer than any buffer", "s\r\n" + longLine + "\r\nt", pgn::kLineEndingCrLf,
         {{"s", 1}, {longLine, 4}, {"t", 10006}}},
    };
    pgn_test::ScratchDir dir;
    for (const Case& c : cases) {
        std::string path = dir.Write("lines.pgn", c.bytes);
        for (std::size_t size : kBufferSizes) {
            EXPECT_EQ(ReadAll(path, c.ending, size), c.expected)
                << c.name << ", buffer " << size;
        }
    }
}

TEST(LineReaderTest, StartsAtAGivenByteAndStaysAtTheEnd) {
    pgn_test::ScratchDir dir;
    std::string path = dir.Write("lines.pgn", "one\ntwo\nthree");
    for (std::size_t size : kBufferSizes) {
        EXPECT_EQ(ReadAll(path, pgn::kLineEndingLf, size, 5),
                  (std::vector<ReadLine>{{"two", 5}, {"three", 9}}));
        // Starting past the end reads one empty last line.
        EXPECT_EQ(ReadAll(path, pgn::kLineEndingLf, size, 100),
                  (std::vector<ReadLine>{{"", 14}}));
    }
    platform::ByteFile file;
    ASSERT_TRUE(file.Open(path));
    PgnLineReader reader(file, pgn::kLineEndingLf, 9);
    pgn::PgnLine line{};
    ASSERT_TRUE(reader.ReadPgnLine(line));
    EXPECT_TRUE(line.last);
    ASSERT_TRUE(reader.ReadPgnLine(line));  // asked again after the end
    EXPECT_TRUE(line.last);
    EXPECT_EQ(line.text, "");
}

TEST(LineReaderTest, FileThatShrinksWhileReadIsAnError) {
    pgn_test::ScratchDir dir;
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
    std::string path = dir.Write("lines.pgn", text);
    platform::ByteFile file;
    ASSERT_TRUE(file.Open(path));
    PgnLineReader reader(file, pgn::kLineEndingLf, 1, 16);
    pgn::PgnLine line{};
    ASSERT_TRUE(reader.ReadPgnLine(line));
    EXPECT_EQ(line.text, "line 0");
    ASSERT_EQ(::truncate(path.c_str(), 50), 0);
    bool failed = false;
    for (int i = 0; i < 200 && !failed; ++i) {
        if (!reader.ReadPgnLine(line)) failed = true;
        else if (line.last) break;
    }
    EXPECT_TRUE(failed);
    EXPECT_NE(reader.Error().find("shorter"), std::string::npos) << reader.Error();
    EXPECT_FALSE(reader.ReadPgnLine(line));  // stays failed
}

TEST(LineReaderTest, DetectsTheLineEndFromTheFirstBytes) {
    struct Case {
        std::string bytes;
        pgn::PgnLineEnding previous;
        pgn::PgnLineEnding expected;
    };
    const Case cases[] = {
        {"a\nb\r\nc", pgn::kLineEndingNone, pgn::kLineEndingCrLf},  // any CR LF pair wins
        {"a\rb\nc", pgn::kLineEndingNone, pgn::kLineEndingCr},      // CR but no pair
        {"a\nb", pgn::kLineEndingCr, pgn::kLineEndingLf},
        {"no line end", pgn::kLineEndingCr, pgn::kLineEndingCr},  // previous kept
        {"", pgn::kLineEndingNone, pgn::kLineEndingNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pgn::DetectLineEnding(c.bytes, c.previous), c.expected) << c.bytes;
    }
}

TEST(LineReaderTest, BlankMeansEmptyOrSpacesOnly) {
    EXPECT_TRUE(pgn::IsBlankLine(""));
    EXPECT_TRUE(pgn::IsBlankLine("   "));
    EXPECT_FALSE(pgn::IsBlankLine("\t"));
    EXPECT_FALSE(pgn::IsBlankLine("  x "));
}

}  // namespace
