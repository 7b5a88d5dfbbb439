// The runs of a batch over a compressed file, cut along its access points: every game in
// exactly one run, in order, each run inside the piece its first byte lies in, its text from
// its first game to the next run's.
#include "export/piece_runs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "platform/temp_dir.h"

namespace exporting {
namespace {

// An index whose game k starts at (0-based) text position starts[k - 1].
class SyntheticIndex {
  public:
    explicit SyntheticIndex(const std::vector<std::int64_t>& starts) {
        EXPECT_TRUE(dir_.Create().ok);
        EXPECT_TRUE(index.Open(dir_.FilePath("index.tmp"), pgn::kGameIndexRecordSize, true));
        for (std::size_t k = 0; k < starts.size(); ++k) {
            pgn::GameIndexRecord record;
            record.GameNumber = static_cast<std::int32_t>(k + 1);
            record.FirstByte = starts[k] + 1;
            record.LineCount = 3;
            std::array<std::uint8_t, pgn::kGameIndexRecordSize> bytes{};
            pgn::EncodeGameIndexRecord(record, bytes);
            EXPECT_TRUE(index.Write(static_cast<std::int64_t>(k + 1), bytes));
        }
    }
    platform::RecordFile index;

  private:
    platform::TempDir dir_;
};

TEST(PieceRuns, EveryGameOnceInOrderInsideThePieceItStartsIn) {
    // Games start every 100 bytes but for one long game (7 from 600 to 2000), which leaves
    // the pieces at 1000 and 1500 without a game of their own.
    std::vector<std::int64_t> starts;
    for (std::int64_t at = 0; at <= 600; at += 100) starts.push_back(at);
    for (std::int64_t at = 2000; at < 3000; at += 100) starts.push_back(at);
    const SyntheticIndex file(starts);
    const std::int64_t textSize = 3050;
    struct Case {
        std::vector<std::int64_t> points;
        std::int64_t firstGame, gamesPerRun;
    } cases[] = {
        {{0}, 1, 4},                          // one piece: runs of four games
        {{0, 250, 300, 1000, 1500, 2000, 2950}, 1, 2},  // points between games and on game starts
        {{0, 250, 300, 1000, 1500, 2000, 2950}, 1, 100},
        {{0, 250, 300, 1000, 1500, 2000, 2950}, 9, 1},  // from a later game
        {{0, 3000}, 17, 3},                   // the last game alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("first game " + std::to_string(c.firstGame) + ", runs of " +
                     std::to_string(c.gamesPerRun) + ", " + std::to_string(c.points.size()) +
                     " points");
        const platform::Result<std::vector<RunSpan>> runs =
            RunsFollowingPieces(file.index, c.firstGame, c.gamesPerRun, c.points, textSize);
        ASSERT_TRUE(runs.ok) << runs.message;
        std::int64_t next = c.firstGame;
        for (std::size_t i = 0; i < runs.value.size(); ++i) {
            const RunSpan& run = runs.value[i];
            EXPECT_EQ(run.first, next);
            EXPECT_LE(run.first, run.last);
            EXPECT_LE(run.last - run.first + 1, c.gamesPerRun);
            // Every game of the run starts in its piece.
            for (std::int64_t g = run.first; g <= run.last; ++g) {
                const std::int64_t at = starts[static_cast<std::size_t>(g - 1)];
                EXPECT_GE(at, c.points[run.piece]) << "game " << g;
                if (run.piece + 1 < c.points.size()) {
                    EXPECT_LT(at, c.points[run.piece + 1]) << "game " << g;
                }
            }
            // A run is as long as its piece allows: the next one is in another piece, or full.
            if (i + 1 < runs.value.size() && runs.value[i + 1].piece == run.piece) {
                EXPECT_EQ(run.last - run.first + 1, c.gamesPerRun);
            }
            EXPECT_EQ(run.textBegin, starts[static_cast<std::size_t>(run.first - 1)]);
            EXPECT_EQ(run.textEnd, run.last < static_cast<std::int64_t>(starts.size())
                                       ? starts[static_cast<std::size_t>(run.last)]
                                       : textSize);
            next = run.last + 1;
        }
        EXPECT_EQ(next, static_cast<std::int64_t>(starts.size()) + 1);
    }
}

TEST(PieceRuns, PositionsThatDoNotAscendAreRefused) {
    const SyntheticIndex file({0, 500, 300, 900});
    const platform::Result<std::vector<RunSpan>> runs =
        RunsFollowingPieces(file.index, 1, 1, {0, 400}, 1000);
    EXPECT_FALSE(runs.ok);
    EXPECT_NE(runs.message.find("do not ascend"), std::string::npos) << runs.message;
}

}  // namespace
}  // namespace exporting
