// The indexer's block scan against the plain whole-file reading, on generated text that puts
// every kind of line (tag lines of every opening, blank lines, escape lines, brace comments
// over many lines, ";" comments, lines longer than a block) under every line end, with read
// pieces of many sizes, so that blocks and pieces begin and end everywhere: inside a comment,
// on a game's end, in a tag line's name, between the CR and the LF of a line end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "pgn_test_files.h"
#include "reference_split.h"

namespace {

// A text of `lines` random lines, each from a list of lines chosen to hit the scan's cases.
std::string RandomPgnText(std::mt19937& random, int lines) {
    static const std::vector<std::string> kLines = {
        "[Event \"Open\"]", "[Site \"x\"]", "[White_Elo \"2000\"]", "[Name]", "  [Date \"2000\"]",
        "\t[Round \"1\"]", "[%clk 0:00:05]", "[ If 25.Ke4 ...]", "[]", "[", "[Event", "[Ab:c \"1\"]",
        "[A23456789012345678901234567890123456789012345678901234567890123456789 \"long name\"]",
        "\xEF\xBB\xBF[Event \"bom\"]", "\xEF\xBB\xBF", "", "", "", "   ", "\t", "\x1A",
        "1. e4 e5 2. Nf3 Nc6", "3. Bb5 {a comment} a6", "1. d4 { a comment that goes on", "over lines }",
        "}", "{", "[Event \"in a comment?\"]", "1. c4 ; a rest-of-line comment {", "; {", "% escape {",
        "%", "{[%clk 0:00:30]} 4. Ba4 {[%clk 0:00:29]}", "1-0", "*",
        "12. Qxd8+ Kxd8 13. Rd1+ Ke8 14. Nc3 h6 15. Bf4 Be7 16. Rd2 Bd7 17. Rad1 Rd8 18. Ne4 b6 19. g4 c5 "
        "20. h3 Bc6 21. Kg2 Rd7 22. Nc3 Rxd2 23. Rxd2 Kf8 24. b3 Kg8 25. Nd1 Kh7 26. Ne3 Rd8",
    };
    static const char* kEnds[] = {"\n", "\n", "\n", "\r\n", "\r\n", "\r"};
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += kLines[random() % kLines.size()];
        if (i + 1 < lines || random() % 2) text += kEnds[random() % 6];
    }
    return text;
}

// The scans by their width: 0 the portable one, 1 with 32-byte compares, 2 the widest.
const char* const kWidthNames[] = {", portable", ", 32 bytes", ", widest"};

void ExpectIndexedLikeThePlainReading(const pgn_test::ScratchDir& dir, const std::string& bytes,
                                      std::size_t bufferSize, int width, const std::string& what) {
    const std::vector<reference::Game> expected = reference::Games(reference::Lines(bytes));
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexOptions options;
    options.bufferSize = bufferSize;
    options.widestInstructions = width > 0;
    options.upTo32Bytes = width == 1;
    const pgn::IndexResult r =
        pgn::IndexPgnFile(dir.Write("random.pgn", bytes), pgnFile, dir.PathOf("random.idx"), index, options);
    ASSERT_TRUE(r.ok) << what << ": " << r.message;
    EXPECT_EQ(static_cast<int>(r.lineEnding), reference::FirstLineEnd(bytes)) << what;
    ASSERT_EQ(r.gameCount, static_cast<std::int64_t>(expected.size())) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        pgn::GameIndexRecord got;
        std::string error;
        ASSERT_TRUE(pgn::ReadGameIndexRecord(index, static_cast<std::int64_t>(i) + 1, got, error)) << error;
        const pgn::GameIndexRecord want{static_cast<std::int32_t>(i + 1), expected[i].firstByte,
                                        static_cast<std::int32_t>(expected[i].lineCount)};
        ASSERT_EQ(got, want) << what << ", game " << i + 1;
    }
}

TEST(IndexScanTest, RandomTextsIndexLikeThePlainReadingWithPiecesOfEverySize) {
    pgn_test::ScratchDir dir;
    std::mt19937 random(2026);
    for (int t = 0; t < 150; ++t) {
        const std::string bytes = RandomPgnText(random, 10 + static_cast<int>(random() % 120));
        for (std::size_t bufferSize : {std::size_t{2}, std::size_t{5}, std::size_t{63}, std::size_t{64},
                                       std::size_t{65}, std::size_t{200}, std::size_t{1000}, std::size_t{1} << 20}) {
            for (int width : {2, 1, 0}) {
                ExpectIndexedLikeThePlainReading(dir, bytes, bufferSize, width,
                                                 "text " + std::to_string(t) + ", pieces of " +
                                                     std::to_string(bufferSize) + kWidthNames[width]);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// A line among the tags that opens with "[" but is no tag line ends the header, wherever it
// falls in a block: its "[" the block's last byte, its name or the blank after it in the
// next block.
TEST(IndexScanTest, BracketLineThatIsNoTagEndsTheHeaderAtEveryOffset) {
    pgn_test::ScratchDir dir;
    for (const char* odd : {"[ If 25.Ke4 ...]", "[%clk 0:05]", "[]", "[Event", "[Ab\"c\"]", "[Ab1:x \"y\"]"}) {
        for (std::size_t pad = 0; pad <= 70; ++pad) {
            const std::string text = "[Event \"E\"]\n[Site \"Somewhere\"]\n[Date \"2000.01.01\"]\n[Round \"1\"]\n"
                                     "[White \"W\"]\n[Annotator \"" + std::string(pad, 'x') + "\"]\n" + odd +
                                     "\n[Black \"B\"]\n\n1. e4 e5 *\n";
            for (int width : {2, 1, 0}) {
                ExpectIndexedLikeThePlainReading(dir, text, std::size_t{1} << 20, width,
                                                 std::string(odd) + ", pad " + std::to_string(pad) + kWidthNames[width]);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// A file of many pieces, read ahead on a thread, with pieces whose ends fall at every offset
// within a block.
TEST(IndexScanTest, LargeRandomFileIndexesLikeThePlainReadingAcrossReadAheadPieces) {
    pgn_test::ScratchDir dir;
    std::mt19937 random(11);
    const std::string bytes = RandomPgnText(random, 60000);
    ASSERT_GT(bytes.size(), 1000000u);
    for (std::size_t bufferSize : {std::size_t{4099}, std::size_t{65537}, std::size_t{1} << 20}) {
        for (int width : {2, 1, 0}) {
            ExpectIndexedLikeThePlainReading(dir, bytes, bufferSize, width,
                                             "pieces of " + std::to_string(bufferSize) + kWidthNames[width]);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
