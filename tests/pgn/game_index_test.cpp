#include "pgn/game_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pgn_test_files.h"

namespace pgn {
// Readable failure output for records.
void PrintTo(const GameIndexRecord& r, std::ostream* os) {
    *os << "{" << r.GameNumber << ", " << r.FirstByte << ", " << r.LineCount << "}";
}
}  // namespace pgn

namespace {

using pgn::GameIndexRecord;

std::vector<GameIndexRecord> AllRecords(const platform::RecordFile& index) {
    std::vector<GameIndexRecord> records;
    std::string error;
    for (std::int64_t n = 1; n <= index.RecordCount(); ++n) {
        GameIndexRecord r;
        EXPECT_TRUE(pgn::ReadGameIndexRecord(index, n, r, error)) << error;
        records.push_back(r);
    }
    return records;
}

struct Indexed {
    pgn::IndexResult result;
    std::vector<GameIndexRecord> records;
};

Indexed IndexBytes(const pgn_test::ScratchDir& dir, const std::string& bytes,
                   std::size_t bufferSize = pgn::PgnLineReader::kDefaultBufferSize) {
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexOptions options;
    options.bufferSize = bufferSize;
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
    const std::uint8_t expected[] = {3, 0, 0, 0, 0x05, 0x02, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(expected)));

    // Positions past 4 GiB and counts past 16 bits survive the trip.
    for (GameIndexRecord r : {GameIndexRecord{5000000, 6000000000LL, 70000},
                              GameIndexRecord{2147483647, 1, 1}}) {
        pgn::EncodeGameIndexRecord(r, bytes);
        EXPECT_EQ(pgn::DecodeGameIndexRecord(bytes), r);
    }
}

// Game boundaries follow blank lines only: each case in LF form, checked again with CR and
// CR LF line ends (same games and line counts, positions moved by the longer line ends) and
// with buffers small enough to put game starts on and around every fill boundary.
TEST(GameIndexTest, GamesAreSplitByBlankLines) {
    struct Case {
        const char* name;
        std::string lfText;
        std::vector<GameIndexRecord> expected;  // positions for LF
    };
    const std::vector<Case> cases = {
        {"two games", "[A]\n[B]\n\n1. e4\n\n[C]\n\n1. d4\n", {{1, 1, 4}, {2, 17, 3}}},
        {"blank lines before and between games", "\n  \n[A]\n\n1. e4\n\n\n\n[B]\n\nm\n",
         {{1, 5, 3}, {2, 19, 3}}},
        {"a tab line is not blank", "[A]\n\nm\n\t\n\n[B]\n", {{1, 1, 4}, {2, 11, 2}}},
        {"a blank line inside the movetext starts a new game", "[A]\n\n1. e4\n\n2. e5\n",
         {{1, 1, 3}, {2, 13, 2}}},
        {"second blank after a header ends the game", "[A]\n\n\n[B]\n\nm",
         {{1, 1, 2}, {2, 7, 3}}},
        {"last game without line end", "[A]\n\n1. e4 e5", {{1, 1, 3}}},
        {"tags only at the end", "[A]\n[B]\n", {{1, 1, 3}}},
        {"bare movetext", "1. e4 e5 *", {{1, 1, 1}}},
        {"eof mark at the end", "[A]\n\nm\n\x1a", {{1, 1, 3}}},
        {"byte order mark is part of the first line", "\xEF\xBB\xBF[A]\n\nm\n", {{1, 1, 3}}},
        {"empty file", "", {}},
        {"blank lines only", "\n   \n\n", {}},
    };
    pgn_test::ScratchDir dir;
    for (const Case& c : cases) {
        for (std::string_view lineEnd : {"\n", "\r", "\r\n"}) {
            std::string bytes = pgn_test::WithLineEnds(c.lfText, lineEnd);
            // Positions under this line end: count the LF line ends before each game.
            std::vector<GameIndexRecord> expected = c.expected;
            for (auto& r : expected) {
                auto before = std::count(c.lfText.begin(), c.lfText.begin() + (r.FirstByte - 1), '\n');
                r.FirstByte += before * static_cast<std::int64_t>(lineEnd.size() - 1);
            }
            for (std::size_t size : {2, 3, 5, 8, 4096}) {
                Indexed got = IndexBytes(dir, bytes, size);
                EXPECT_EQ(got.records, expected)
                    << c.name << ", line end " << lineEnd.size() << ", buffer " << size;
            }
        }
    }
}

TEST(GameIndexTest, LineEndingIsDetectedAndOtherwiseKept) {
    pgn_test::ScratchDir dir;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexOptions options;
    options.previousLineEnding = pgn::kLineEndingCr;
    // No line end in the first 512 bytes: the earlier convention stays in force.
    std::string bytes = "[A \"" + std::string(600, 'x') + "\"]\r\r1. e4\r";
    auto r = pgn::IndexPgnFile(dir.Write("a.pgn", bytes), pgnFile, dir.PathOf("i.tmp"), index,
                               options);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lineEnding, pgn::kLineEndingCr);
    EXPECT_EQ(AllRecords(index), (std::vector<GameIndexRecord>{{1, 1, 3}}));

    r = pgn::IndexPgnFile(dir.Write("b.pgn", "[A]\n\nm\n"), pgnFile, dir.PathOf("i.tmp"), index,
                          options);
    EXPECT_EQ(r.lineEnding, pgn::kLineEndingLf);
    EXPECT_EQ(r.currentGameRecord, (GameIndexRecord{1, 1, 3}));
}

TEST(GameIndexTest, GameLinesReadBackTheSameUnderEveryLineEnd) {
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
            GameIndexRecord record;
            std::string error;
            ASSERT_TRUE(pgn::ReadGameIndexRecord(index, n, record, error));
            std::vector<std::string> lines;
            ASSERT_TRUE(pgn::ReadGameLines(pgnFile, r.lineEnding, record, lines, error)) << error;
            EXPECT_EQ(lines, expected[n - 1]) << "game " << n << ", line end " << lineEnd.size();
        }
    }
}

TEST(GameIndexTest, ChangedFileIsReportedNotMisread) {
    pgn_test::ScratchDir dir;
    std::string path = dir.Write("g.pgn", "[A]\n\n1. e4\n\n[B]\n\n1. d4 d5 c4\n");
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    auto r = pgn::IndexPgnFile(path, pgnFile, dir.PathOf("i.tmp"), index);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(pgn::CheckUnchangedSinceIndexed(pgnFile, r.stamp), "");
    GameIndexRecord second;
    std::string error;
    ASSERT_TRUE(pgn::ReadGameIndexRecord(index, 2, second, error));

    ASSERT_EQ(::truncate(path.c_str(), 16), 0);  // game 2 now ends after its header
    std::vector<std::string> lines;
    EXPECT_FALSE(pgn::ReadGameLines(pgnFile, r.lineEnding, second, lines, error));
    EXPECT_NE(error.find("changed"), std::string::npos) << error;
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(pgn::CheckUnchangedSinceIndexed(pgnFile, r.stamp), "");

    ASSERT_EQ(::truncate(path.c_str(), 5), 0);  // game 2 is gone altogether
    EXPECT_FALSE(pgn::ReadGameLines(pgnFile, r.lineEnding, second, lines, error));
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
    for (int i = 0; i < 25; ++i) text += "[Event \"" + std::to_string(i) + "\"]\n\n1. e4 *\n\n";
    pgn_test::ScratchDir dir;
    std::string path = dir.Write("g.pgn", text);
    platform::ByteFile pgnFile;
    platform::RecordFile index;

    std::vector<pgn::IndexProgress> seen;
    pgn::IndexOptions options;
    options.bufferSize = 64;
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
        return ++calls < 4;
    };
    r = pgn::IndexPgnFile(path, pgnFile, dir.PathOf("i.tmp"), index, options);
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

TEST(GameIndexTest, DumpWritesOneTextLinePerRecord) {
    EXPECT_EQ(pgn::GameIndexDumpLine({3, 517, 22}), " 3  517  22 \r\n");
    EXPECT_EQ(pgn::GameIndexDumpLine({-1, 0, -20}), "-1  0 -20 \r\n");

    pgn_test::ScratchDir dir;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    auto r = pgn::IndexPgnFile(dir.Write("g.pgn", "[A]\n[B]\n\n1. e4\n\n[C]\n\n1. d4\n"), pgnFile,
                               dir.PathOf("i.tmp"), index);
    ASSERT_TRUE(r.ok);
    std::string dump = dir.PathOf("TempData.Tmp");
    dir.Write("TempData.Tmp", "old content that must go away\r\n");
    ASSERT_EQ(pgn::DumpGameIndex(index, dump), "");
    std::ifstream in(dump, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), " 1  1  4 \r\n 2  17  3 \r\n");

    std::string bad = dir.PathOf("no/dir/TempData.Tmp");
    EXPECT_NE(pgn::DumpGameIndex(index, bad).find(bad), std::string::npos);
}

}  // namespace
