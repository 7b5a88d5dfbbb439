/*
 * Checks that the line reader splits a file into the same lines, with the same 1-based byte
 * offsets, whatever the size of its buffer. ReadAll drives a reader from a chosen byte until a
 * line is flagged as last, and the table tests compare its result for each size in kBufferSizes.
 * Tests that need the kind of line end, the state after the end or a failure drive the reader
 * directly. A false return means a read failed; the end of the file is told by the line's last
 * flag.
 */
#include "pgn/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pgn_test_files.h"

namespace {

using pgn::PgnLineReader;

// One line as read, with its own copy of the text so that it can be kept while the reader moves
// on. The offset counts from 1, the file's first byte.
struct ReadLine {
    std::string text;
    std::int64_t firstByte;
    bool operator==(const ReadLine&) const = default;
};

// GoogleTest prints values through this, so a failed comparison shows text and offset.
std::ostream& operator<<(std::ostream& os, const ReadLine& l) {
    return os << "{\"" << l.text << "\" @" << l.firstByte << "}";
}

// Reads a whole file; the last entry is the line flagged as last.
std::vector<ReadLine> ReadAll(const std::string& path, std::size_t bufferSize,
                              std::int64_t firstByte = 1) {
    platform::ByteFile file;
    EXPECT_TRUE(file.Open(path)) << file.LastError();
    PgnLineReader reader(file, firstByte, bufferSize);
    std::vector<ReadLine> lines;
    pgn::PgnLine line{};
    // The body runs before the flag is tested, so the last line is kept too, and even an empty
    // file gives one entry.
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

TEST(LineReaderTest, EveryLineEndCountsAsItComes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ReadLine> expected;
    };
    const std::string longLine(10000, 'x');
    // Offsets count the line-end bytes: in "crlf", "ab" takes bytes 1 and 2 and CR LF 3 and 4, so
    // "c" is at 5. A file that ends in a line end gives one more, empty line just past it, at 13
    // here. A 0x1A byte is dropped only as the very last byte of the file.
    const std::vector<Case> cases = {
        {"crlf", "ab\r\nc\r\n\r\nd\r\n", {{"ab", 1}, {"c", 5}, {"", 8}, {"d", 10}, {"", 13}}},
        {"cr", "ab\rc\r\rd\r", {{"ab", 1}, {"c", 4}, {"", 6}, {"d", 7}, {"", 9}}},
        {"lf", "ab\nc\n\nd\n", {{"ab", 1}, {"c", 4}, {"", 6}, {"d", 7}, {"", 9}}},
        {"mixed in one file", "a\nb\rc\r\nd\r", {{"a", 1}, {"b", 3}, {"c", 5}, {"d", 8}, {"", 10}}},
        {"LF CR is two line ends", "a\n\rb", {{"a", 1}, {"", 3}, {"b", 4}}},
        {"CR CR LF is two line ends", "a\r\r\nb", {{"a", 1}, {"", 3}, {"b", 5}}},
        {"CR as the last byte", "a\r", {{"a", 1}, {"", 3}}},
        {"no final line end", "ab\ncd", {{"ab", 1}, {"cd", 4}}},
        {"empty file", "", {{"", 1}}},
        {"eof mark after last line end", "ab\n\x1a", {{"ab", 1}, {"", 4}}},
        {"eof mark ending the last line", "ab\r\ncd\x1a", {{"ab", 1}, {"cd", 5}}},
        {"eof mark inside the file is text", "a\x1a\nb", {{"a\x1a", 1}, {"b", 4}}},
        {"line longer than any buffer", "s\r\n" + longLine + "\nt", {{"s", 1}, {longLine, 4}, {"t", 10005}}},
        {"first line longer than any buffer", longLine + "\r\nt", {{longLine, 1}, {"t", 10003}}},
    };
    pgn_test::ScratchDir dir;
    for (const Case& c : cases) {
        std::string path = dir.Write("lines.pgn", c.bytes);
        for (std::size_t size : kBufferSizes) {
            EXPECT_EQ(ReadAll(path, size), c.expected) << c.name << ", buffer " << size;
        }
    }
}

TEST(LineReaderTest, TellsHowEachLineEnded) {
    pgn_test::ScratchDir dir;
    // Every pair of a CR LF falls on a buffer boundary with one of the sizes.
    std::string path = dir.Write("lines.pgn", "a\r\nbb\rc\nd");
    for (std::size_t size : kBufferSizes) {
        platform::ByteFile file;
        ASSERT_TRUE(file.Open(path));
        PgnLineReader reader(file, 1, size);
        std::vector<pgn::PgnLineEnding> endings;
        pgn::PgnLine line{};
        do {
            ASSERT_TRUE(reader.ReadPgnLine(line));
            endings.push_back(line.ending);
        } while (!line.last);
        // The text after the final LF has no line end of its own, so the last line reports none.
        EXPECT_EQ(endings, (std::vector<pgn::PgnLineEnding>{pgn::kLineEndingCrLf, pgn::kLineEndingCr,
                                                            pgn::kLineEndingLf, pgn::kLineEndingNone}))
            << "buffer " << size;
    }
}

TEST(LineReaderTest, StartsAtAGivenByteAndStaysAtTheEnd) {
    pgn_test::ScratchDir dir;
    std::string path = dir.Write("lines.pgn", "one\ntwo\nthree");
    for (std::size_t size : kBufferSizes) {
        // "one" and its LF fill bytes 1 to 4, so byte 5 starts "two". The file has 13 bytes, so a
        // start at 100 is reported as 14, one past the end.
        EXPECT_EQ(ReadAll(path, size, 5),
                  (std::vector<ReadLine>{{"two", 5}, {"three", 9}}));
        // Starting past the end reads one empty last line.
        EXPECT_EQ(ReadAll(path, size, 100),
                  (std::vector<ReadLine>{{"", 14}}));
    }
    platform::ByteFile file;
    ASSERT_TRUE(file.Open(path));
    PgnLineReader reader(file, 9);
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
    // With 16 bytes per fill, the first line is returned long before the file's 790 bytes are
    // read, so the cut to 50 bytes hits a part still to come.
    PgnLineReader reader(file, 1, 16);
    pgn::PgnLine line{};
    ASSERT_TRUE(reader.ReadPgnLine(line));
    EXPECT_EQ(line.text, "line 0");
    ASSERT_EQ(::truncate(path.c_str(), 50), 0);
    bool failed = false;
    // The bound is above the 100 lines written, so the loop ends in any case; reaching a last line
    // leaves failed false and the test fails.
    for (int i = 0; i < 200 && !failed; ++i) {
        if (!reader.ReadPgnLine(line)) failed = true;
        else if (line.last) break;
    }
    EXPECT_TRUE(failed);
    EXPECT_NE(reader.Error().find("shorter"), std::string::npos) << reader.Error();
    EXPECT_FALSE(reader.ReadPgnLine(line));  // stays failed
}

// Empty text counts as blank, while a 0x1A byte does not.
TEST(LineReaderTest, BlankMeansOnlySpacesTabsAndCarriageReturns) {
    for (const char* blank : {"", "   ", "\t", " \t \r"}) EXPECT_TRUE(pgn::IsBlankLine(blank)) << blank;
    for (const char* text : {"  x ", "\x1a", "\t."}) EXPECT_FALSE(pgn::IsBlankLine(text)) << text;
}

}  // namespace
