// Indexing and reading the games of compressed files: the same records and the same lines as
// the plain file, and damaged data indexed up to the game it cut short, named in a notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "platform/temp_dir.h"
#include "tests/compressed_test_files.h"

namespace {

// Keeps together what later reads need: index holds the record that says where a game is, and pgn
// is the file its lines are read from. Both must therefore outlive the calls to Game.
struct Indexed {
    platform::ByteFile pgn;
    platform::RecordFile index;
    pgn::IndexResult result;
};

class CompressedIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const platform::Status created = dir_.Create();
        ASSERT_TRUE(created.ok) << created.message;
    }
    // Fills out rather than returning it, since ASSERT_TRUE can only stand in a function that
    // returns void. A failed assert leaves just this helper; the calling test goes on.
    void IndexBytes(const std::string& name, const std::string& bytes, Indexed& out) {
        const std::string path = dir_.FilePath(name);
        testfiles::WriteFile(path, bytes);
        // The index is named after the data file, so a test can hold a plain and a packed file at
        // once without one overwriting the other's index.
        out.result = pgn::IndexPgnFile(path, out.pgn, dir_.FilePath(name + ".idx"), out.index);
        ASSERT_TRUE(out.result.ok) << out.result.message;
    }
    // n counts from 1. The checks are EXPECT because this returns a value, so after a failed
    // record read the lines are still asked for with whatever record.value holds.
    static std::vector<std::string> Game(const Indexed& file, std::int64_t n) {
        const auto record = pgn::ReadGameIndexRecord(file.index, n);
        EXPECT_TRUE(record.ok) << record.message;
        const auto lines = pgn::ReadGameLines(file.pgn, record.value);
        EXPECT_TRUE(lines.ok) << lines.message;
        return lines.value;
    }
    platform::TempDir dir_;
};

TEST_F(CompressedIndexTest, CompressedFilesIndexAndReadAsThePlainOne) {
    const std::string text = testfiles::NumberedGames(20000);
    Indexed plain;
    IndexBytes("plain.pgn", text, plain);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"frames.pgn.zst", testfiles::ZstdFrames(text, 100000)},
                 {"one.pgn.zst", testfiles::ZstdFrames(text, text.size())},
                 {"games.pgn.gz", testfiles::Gzip(text)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Indexed packed;
        IndexBytes(c.name, c.bytes, packed);
        EXPECT_EQ(packed.result.gameCount, 20000);
        EXPECT_EQ(packed.result.notice, "");
        // The order jumps back and forth, 1 after 20000 and 2 after 9999, so a packed file must
        // also serve a game that lies before the one read last.
        for (std::int64_t n : {20000, 1, 9999, 2, 15000})
            EXPECT_EQ(Game(packed, n), Game(plain, n)) << "game " << n;
    }
}

TEST_F(CompressedIndexTest, DamagedDataIsIndexedUpToTheGameItCutShort) {
    const std::string text = testfiles::NumberedGames(20000);
    const std::string frames = testfiles::ZstdFrames(text, 100000);
    const std::string gzip = testfiles::Gzip(text);
    Indexed plain;
    IndexBytes("plain.pgn", text, plain);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"cut.pgn.zst", frames.substr(0, frames.size() / 2)},
                 {"cut.pgn.gz", gzip.substr(0, gzip.size() / 2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Indexed packed;
        IndexBytes(c.name, c.bytes, packed);
        const std::int64_t games = packed.result.gameCount;
        // At least two games are needed, because games - 1 is read below and records start at 1.
        // Fewer than 20000 shows that the cut really lost data.
        ASSERT_GT(games, 1);
        ASSERT_LT(games, 20000);
        const std::string& notice = packed.result.notice;
        EXPECT_NE(notice.find(dir_.FilePath(c.name)), std::string::npos) << notice;
        EXPECT_NE(notice.find("truncated"), std::string::npos) << notice;
        // The count includes the game that was cut, so that game's number equals gameCount. The
        // comma closes the number: with 12 games, a notice naming game 123 would not match.
        EXPECT_NE(notice.find("reading stopped in game " + std::to_string(games) + ","),
                  std::string::npos)
            << notice;
        // The games before it are whole.
        EXPECT_EQ(Game(packed, 1), Game(plain, 1));
        EXPECT_EQ(Game(packed, games - 1), Game(plain, games - 1));
    }
}

TEST_F(CompressedIndexTest, ALargeSingleFrameIsNamedAsSlowToReadOnce) {
    // Enough text that reading forward to a late game takes noticeable time.
    const std::string text = testfiles::NumberedGames(300000);
    Indexed one;
    IndexBytes("one.pgn.zst", testfiles::ZstdFrames(text, text.size()), one);
    EXPECT_NE(one.result.notice.find(dir_.FilePath("one.pgn.zst")), std::string::npos)
        << one.result.notice;
    EXPECT_NE(one.result.notice.find("single zstd frame"), std::string::npos) << one.result.notice;
    Indexed frames;
    // The same text with a frame size of 4 << 20, or 4,194,304, gives no notice, so the warning
    // comes from the framing and not from the amount of text.
    IndexBytes("frames.pgn.zst", testfiles::ZstdFrames(text, 4 << 20), frames);
    EXPECT_EQ(frames.result.notice, "");
}

}  // namespace
