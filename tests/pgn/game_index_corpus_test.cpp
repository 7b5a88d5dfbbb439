// Every corpus file indexed and read back, checked against a plain whole-file reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "pgn_test_files.h"
#include "reference_split.h"
#include "tests/corpus_support.h"
#include "tests/test_files.h"

namespace {

using test_files::ReadAll;

TEST(GameIndexCorpusTest, EveryCorpusFileIndexesLikeThePlainReading) {
    ANNOTRIX_REQUIRE_CORPUS();
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(test_corpus::Directory() + "/pgn")) {
        if (e.path().extension() == ".pgn") files.push_back(e.path().string());
    }
    // Guards against a wrong or nearly empty directory, where the loop below would check little or
    // nothing and still pass.
    ASSERT_GT(files.size(), 20u);
    pgn_test::ScratchDir dir;
    for (const std::string& path : files) {
        const std::string bytes = ReadAll(path);
        // Worked out once per file, since the expected games do not depend on the buffer size or
        // the scan used in the runs below.
        std::vector<reference::Game> expected = reference::Games(reference::Lines(bytes));
        // The small buffer makes the long single-line game grow it many times.
        for (std::size_t bufferSize : {std::size_t{1000}, pgn::PgnLineReader::kDefaultBufferSize}) {
            platform::ByteFile pgnFile;
            platform::RecordFile index;
            pgn::IndexOptions options;
            options.bufferSize = bufferSize;
            // The small buffer also takes the portable scan, the large one the widest.
            options.widestInstructions = bufferSize != 1000;
            auto r = pgn::IndexPgnFile(path, pgnFile, dir.PathOf("ch-pgn.tmp"), index, options);
            ASSERT_TRUE(r.ok) << path << ": " << r.message;
            // Must stop the test on a mismatch: the loop below takes its length from expected and
            // asks the index for a record for each entry.
            ASSERT_EQ(r.gameCount, static_cast<std::int64_t>(expected.size())) << path;
            EXPECT_EQ(static_cast<int>(r.lineEnding), reference::FirstLineEnd(bytes)) << path;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                pgn::GameIndexRecord got;
                std::string error;
                // Records count from 1 and the vector from 0, so expected[0] is compared with
                // record 1.
                ASSERT_TRUE(pgn::ReadGameIndexRecord(index, i + 1, got, error)) << error;
                const pgn::GameIndexRecord want{static_cast<std::int32_t>(i + 1), expected[i].firstByte,
                                                static_cast<std::int32_t>(expected[i].lineCount)};
                ASSERT_EQ(got, want) << path << " game " << i + 1;
                std::vector<std::string> lines;
                // Reads through the record from the index, not through the expected one, so the
                // lines also show that the stored position and count lead to the right text.
                ASSERT_TRUE(pgn::ReadGameLines(pgnFile, got, lines, error)) << error;
                ASSERT_EQ(lines, expected[i].lines) << path << " game " << i + 1;
            }
        }
    }
}

TEST(GameIndexCorpusTest, SameGamesWithCrAndLfGiveTheSameLines) {
    ANNOTRIX_REQUIRE_CORPUS();
    const std::string base = test_corpus::Directory() + "/pgn/";
    pgn_test::ScratchDir dir;
    // One slot per file. The results are copied out of the loop, because each turn's index and PGN
    // file objects end with it and i.tmp is then used again.
    std::vector<std::vector<std::string>> gamesByFile[2];
    std::vector<std::int32_t> lineCounts[2];
    const std::string names[2] = {"kasparov-deep-blue-1997.pgn", "kasparov-deep-blue-1997-cr.pgn"};
    for (int f = 0; f < 2; ++f) {
        platform::ByteFile pgnFile;
        platform::RecordFile index;
        auto r = pgn::IndexPgnFile(base + names[f], pgnFile, dir.PathOf("i.tmp"), index);
        ASSERT_TRUE(r.ok) << r.message;
        for (std::int64_t n = 1; n <= r.gameCount; ++n) {
            pgn::GameIndexRecord rec;
            std::string error;
            ASSERT_TRUE(pgn::ReadGameIndexRecord(index, n, rec, error));
            std::vector<std::string> lines;
            ASSERT_TRUE(pgn::ReadGameLines(pgnFile, rec, lines, error));
            gamesByFile[f].push_back(lines);
            lineCounts[f].push_back(rec.LineCount);
        }
    }
    // Pins the count first, as two equally empty lists would pass the comparisons that follow.
    EXPECT_EQ(gamesByFile[0].size(), 6u);
    EXPECT_EQ(gamesByFile[0], gamesByFile[1]);
    // Only lines and line counts are compared; FirstByte is not collected, since a position in
    // bytes depends on the length of the line ends before it.
    EXPECT_EQ(lineCounts[0], lineCounts[1]);
}

}  // namespace
