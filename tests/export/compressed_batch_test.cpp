// Batches over compressed files, whose runs follow the access points and are decoded by a few
// streams while the workers read them from memory: the same games in the same order as on
// one thread, with tiny runs and many workers, on many zstd frames, one frame and gzip; the
// batch stopping early; a file cut short after it was indexed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/compressed_test_files.h"
#include "tests/export/export_test_files.h"
#include "tests/export/ordered_run_digests.h"

namespace exporting {
namespace {

using export_test::IndexedFile;
using export_test::OrderedRun;
using export_test::RunDigests;

// About 6 MiB of games (two gzip access points), with one game of a 1 MB comment line in the
// middle: the zstd frames inside it hold no game's start, and its run's text is more than the
// text a batch of few threads and small runs decodes ahead.
const std::string& Text() {
    static const std::string text = [] {
        std::string games = testfiles::NumberedGames(45000);
        const std::size_t middle = games.find("[Event \"Game 22000\"]");
        const std::string longGame = "[Event \"Long\"]\n[Result \"*\"]\n\n1. e4 {" +
                                     std::string(1000000, 'x') + "} *\n\n";
        return games.insert(middle, longGame);
    }();
    return text;
}

struct Packed {
    const char* name;
    std::string (*pack)(const std::string&);
    std::size_t points;  // at least this many access points
};
const Packed kPacked[] = {
    {"frames.pgn.zst", [](const std::string& t) { return testfiles::ZstdFrames(t, 64 << 10); }, 70},
    {"one-frame.pgn.zst", [](const std::string& t) { return testfiles::ZstdFrames(t, t.size()); }, 1},
    {"games.pgn.gz", [](const std::string& t) { return testfiles::Gzip(t); }, 2},
};

// The packed file written into a scratch directory and indexed.
std::unique_ptr<IndexedFile> IndexPacked(const Packed& packed, platform::TempDir& dir) {
    const std::string path = dir.FilePath(packed.name);
    testfiles::WriteFile(path, packed.pack(Text()));
    return std::make_unique<IndexedFile>(path, true);
}

class CompressedBatch : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Create().ok); }
    platform::TempDir dir_;
};

TEST_F(CompressedBatch, GamesArriveInFileOrderAsOnOneThread) {
    for (const Packed& packed : kPacked) {
        SCOPED_TRACE(packed.name);
        const std::unique_ptr<IndexedFile> f = IndexPacked(packed, dir_);
        ASSERT_TRUE(f->pgnFile.IsCompressed());
        ASSERT_GE(f->pgnFile.AccessPointCount(), packed.points);
        const std::int64_t games = f->indexed.gameCount;
        ASSERT_EQ(games, 45001);
        const OrderedRun one = RunDigests(f->pgnFile, f->index, 1, 1, 0, 0);
        ASSERT_EQ(one.taken.size(), static_cast<std::size_t>(games));
        ASSERT_EQ(one.error, "");
        struct Case {
            int threads;
            std::int64_t runBytes;
            std::int64_t first, stopAt;
        } cases[] = {
            {16, 1, 1, 0},                 // one game a run, many workers waiting on the streams
            {5, 3000, 1, 0},
            {16, 0, 1, 0},
            {2, 3000, 1, 0},
            {7, 2000, games / 2, 0},       // from a later game
            {3, 2000, games, 0},           // the last game alone
            {16, 3000, 1, games * 2 / 3},  // the batch stops: nothing after its game
            {16, 0, 1, 10},                // stops in the first run
        };
        for (const Case& c : cases) {
            const OrderedRun many = RunDigests(f->pgnFile, f->index, c.first, c.threads, c.runBytes, c.stopAt);
            const std::size_t end = c.stopAt ? static_cast<std::size_t>(c.stopAt) : one.taken.size();
            const std::vector<std::string> expected(one.taken.begin() + (c.first - 1),
                                                    one.taken.begin() + static_cast<std::ptrdiff_t>(end));
            EXPECT_TRUE(many.taken == expected)
                << c.threads << " threads, runs of " << c.runBytes << ", from " << c.first << ": "
                << many.taken.size() << " games, not " << expected.size();
            EXPECT_EQ(many.error, "");
        }
    }
}

// The file cut in half after it was indexed: the batch gives the games before the cut in
// order and stops with the reader's message, on one thread or many.
TEST_F(CompressedBatch, AFileCutShortStopsInItsMiddlePieceWithTheReadersMessage) {
    const std::unique_ptr<IndexedFile> f = IndexPacked(kPacked[0], dir_);
    const OrderedRun whole = RunDigests(f->pgnFile, f->index, 1, 1, 0, 0);
    ASSERT_EQ(whole.error, "");
    std::filesystem::resize_file(f->path, std::filesystem::file_size(f->path) / 2);
    const OrderedRun one = RunDigests(f->pgnFile, f->index, 1, 1, 0, 0);
    ASSERT_NE(one.error.find(f->path), std::string::npos) << one.error;
    const struct {
        int threads;
        std::int64_t runBytes;
    } cases[] = {{1, 0}, {2, 3000}, {16, 1}, {16, 0}};
    for (const auto& c : cases) {
        const OrderedRun run = RunDigests(f->pgnFile, f->index, 1, c.threads, c.runBytes, 0);
        SCOPED_TRACE(std::to_string(c.threads) + " threads, runs of " + std::to_string(c.runBytes));
        EXPECT_EQ(run.error, one.error);
        // A prefix of the games, reaching well into the half that was kept.
        ASSERT_LE(run.taken.size(), whole.taken.size() / 2 + 1);
        EXPECT_GT(run.taken.size(), whole.taken.size() / 3);
        EXPECT_TRUE(std::equal(run.taken.begin(), run.taken.end(), whole.taken.begin()));
    }
}

}  // namespace
}  // namespace exporting
