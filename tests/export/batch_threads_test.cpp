// The batches give the same output, the same found game, the same messages and the same
// progress on many threads as on one: the corpus joined into one file, run with the thread
// count and the run size as parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export/find_game.h"
#include "export/multiple_export.h"
#include "export/ordered_batch.h"
#include "export/publish_all.h"
#include "pgn/fen.h"
#include "tests/corpus_support.h"
#include "tests/export/export_test_files.h"
#include "tests/export/ordered_run_digests.h"
#include "tests/export/publish_test_outputs.h"

namespace exporting {
namespace {

using export_test::IndexedFile;
using publish_test::FakeOutput;

// Every corpus PGN file, in name order, joined as `cat` would join them.
std::string JoinedCorpus() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(test_corpus::Directory() + "/pgn"))
        if (e.path().extension() == ".pgn") files.push_back(e.path());
    // A directory iterator gives its entries in no fixed order, so without the sort the joined
    // text, and with it the game numbers, could differ from run to run.
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& p : files) {
        // Binary mode keeps the line endings of each file byte for byte on every platform.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

class BatchThreads : public ::testing::Test {
protected:
    // Joining and indexing the corpus is done once for the whole suite. Without a corpus directory
    // this returns early and file_ stays null, so nothing may dereference it before SetUp has made
    // its corpus check.
    static void SetUpTestSuite() {
        if (!std::filesystem::is_directory(test_corpus::Directory())) return;
        file_ = new IndexedFile(JoinedCorpus());
    }
    static void TearDownTestSuite() {
        delete file_;
        file_ = nullptr;
    }
    // The corpus check has to come first, because the assertion after it dereferences file_. More
    // than 1000 games keeps starting and stopping points such as games / 2 and games * 2 / 3 well
    // inside the file and apart from each other.
    void SetUp() override {
        ANNOTRIX_REQUIRE_CORPUS();
        ASSERT_GT(file_->indexed.gameCount, 1000);
    }
    // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite and shared by
    // the tests in between, which must leave the file on disk as it is.
    static IndexedFile* file_;
};

IndexedFile* BatchThreads::file_ = nullptr;

// Each of these is compared with a run on one thread, which is the reference throughout.
const int kThreadCounts[] = {2, 5, 16};

using export_test::OrderedRun;

OrderedRun RunDigests(const IndexedFile& f, std::int64_t firstGame, int threads, std::int64_t runBytes,
                      std::int64_t stopAt) {
    return export_test::RunDigests(f.pgnFile, f.index, firstGame, threads, runBytes, stopAt);
}

// One pass on a single thread over the whole file gives the reference list, and each case must
// equal a slice of it. The reference is checked for length and error first, since a short one
// would make the slices meaningless.
TEST_F(BatchThreads, GamesArriveInFileOrderWhateverTheRunSize) {
    const OrderedRun one = RunDigests(*file_, 1, 1, 0, 0);
    ASSERT_EQ(one.taken.size(), static_cast<std::size_t>(file_->indexed.gameCount));
    ASSERT_EQ(one.error, "");
    const std::int64_t games = file_->indexed.gameCount;
    struct Case {
        int threads;
        std::int64_t runBytes;
        std::int64_t first, stopAt;
    } cases[] = {
        {2, 1, 1, 0},                    // one game a run
        {5, 3000, 1, 0},                 // the window of runs wraps many times
        {16, 0, 1, 0},
        {7, 2000, games / 2, 0},         // from a later game
        {7, 2000, 1, games * 2 / 3},     // the batch stops: nothing after its game
        {3, 2000, games, 0},             // the last game alone
    };
    for (const Case& c : cases) {
        OrderedRun many = RunDigests(*file_, c.first, c.threads, c.runBytes, c.stopAt);
        // Games count from 1, so game g is at index g - 1, and stopAt names the last game still
        // delivered. With 1200 games, a stop at 1200 * 2 / 3 = 800 expects indexes 0 to 799, and a
        // start at game 1200 expects index 1199 alone.
        const std::size_t end = c.stopAt ? static_cast<std::size_t>(c.stopAt) : one.taken.size();
        std::vector<std::string> expected;
        for (std::size_t i = static_cast<std::size_t>(c.first - 1); i < end; ++i) expected.push_back(one.taken[i]);
        EXPECT_EQ(many.taken, expected) << c.threads << " threads, runs of " << c.runBytes;
        // Stopping early at stopAt is a normal end and must leave no error text.
        EXPECT_EQ(many.error, "");
    }
}

// A file cut short after it was indexed: every thread count reads the same games and stops
// with the same message at the same game.
TEST_F(BatchThreads, AReadFailureStopsAtTheSameGameWithTheSameMessage) {
    // This test damages its file, so it indexes a copy of its own and leaves the shared one
    // intact.
    IndexedFile f(JoinedCorpus());
    // The index still describes the full file, so games recorded beyond the first quarter now
    // point past its end and reading them fails.
    std::filesystem::resize_file(f.path, std::filesystem::file_size(f.path) / 4);
    const OrderedRun one = RunDigests(f, 1, 1, 0, 0);
    // The reference itself must fail, and part of the way through; otherwise equal results below
    // would say nothing about failures.
    ASSERT_NE(one.error, "");
    ASSERT_LT(one.taken.size(), static_cast<std::size_t>(f.indexed.gameCount));
    for (int threads : kThreadCounts) {
        OrderedRun many = RunDigests(f, 1, threads, 4000, 0);
        EXPECT_EQ(many.taken, one.taken) << threads;
        EXPECT_EQ(many.error, one.error) << threads;
    }
}

// Progress as a list of (game, count) pairs, with a Cancel at game `cancelAt` (0: none).
struct ProgressLog {
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    std::int64_t cancelAt = 0;
    // The returned function holds a pointer to this log, so the log must outlive it and stay where
    // it is. The pair is recorded before the answer is given, so the game that cancels is in the
    // list too. There is no lock around the vector, so calls must not overlap.
    BatchProgressFn Fn() {
        return [this](const BatchProgress& p) {
            seen.emplace_back(p.gameNumber, p.exported);
            return p.gameNumber != cancelAt;
        };
    }
};

SelectionCriteria ByPlayer(const char* name) {
    SelectionCriteria c;
    c.PlayerOn = true;
    c.PlayerName = name;
    return c;
}

// Switches two criteria on together, a length of 30 to 90 plies and a position to be reached.
SelectionCriteria ByLengthAndPosition() {
    SelectionCriteria c;
    c.PlyOn = true;
    c.PlyLow = 30;
    c.PlyHigh = 90;
    c.PositionOn = true;
    // The position after 1. e4 e5 2. Nf3 Nc6 3. Bb5.
    c.SearchPosition = pgn::ReadStartFen("r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3").position;
    return c;
}

TEST_F(BatchThreads, MultipleExportWritesTheSameBytesAndReportsTheSame) {
    const std::pair<SelectionCriteria, std::int64_t> cases[] = {
        {SelectionCriteria{}, 0},           // every game
        {ByPlayer("CARLSEN"), 0},
        {ByLengthAndPosition(), 0},         // replayed, many games with score errors
        {SelectionCriteria{}, file_->indexed.gameCount * 3 / 4},  // Cancel at a game
    };
    for (const auto& [criteria, cancelAt] : cases) {
        // Makes one export into a fresh output and returns the result with a copy of the text,
        // since the output is gone when the lambda returns. The log comes from the caller so that
        // it can be compared afterwards.
        auto run = [&](int threads, ProgressLog& log) {
            FakeOutput out("old\r\n");
            MultipleExportOptions o;
            o.lineEnding = file_->indexed.lineEnding;
            // Reports spaced by elapsed time would depend on how fast a run goes, and the lists of
            // two runs could then not be compared.
            o.progressInterval = std::chrono::milliseconds(0);
            o.progress = log.Fn();
            o.threads = threads;
            o.pieceSize = 100000;
            MultipleExportResult r = ExportMultipleTo(out, "OUT.PGN", criteria, file_->pgnFile,
                                                      file_->index, o);
            return std::make_pair(r, out.content);
        };
        ProgressLog oneLog{{}, cancelAt};
        auto [one, oneText] = run(1, oneLog);
        // Checks the reference before the others are held against it: it is cancelled exactly when
        // the case asks for it.
        EXPECT_EQ(one.cancelled, cancelAt != 0);
        for (int threads : kThreadCounts) {
            ProgressLog log{{}, cancelAt};
            auto [many, text] = run(threads, log);
            // Comparing inside EXPECT_TRUE keeps a failure short: it prints the two sizes, where
            // EXPECT_EQ would print both texts.
            EXPECT_TRUE(text == oneText) << threads << " threads: " << text.size() << " bytes, not " << oneText.size();
            EXPECT_EQ(many.exported, one.exported);
            EXPECT_EQ(many.lastGame, one.lastGame);
            EXPECT_EQ(many.cancelled, one.cancelled);
            EXPECT_EQ(many.ok, one.ok);
            EXPECT_EQ(many.message, one.message);
            EXPECT_EQ(many.scoreErrorSummary, one.scoreErrorSummary);
            EXPECT_EQ(log.seen, oneLog.seen);
        }
    }
}

TEST_F(BatchThreads, FindNextFindsTheSameGameFromEveryStart) {
    const SelectionCriteria cases[] = {ByPlayer("CARLSEN"), ByLengthAndPosition(), ByPlayer("NOBODY AT ALL")};
    const std::int64_t games = file_->indexed.gameCount;
    // Both ends of the range with their neighbours, and one start further in: for 1200 games these
    // are 0, 1, 400, 1199 and 1200.
    const std::int64_t starts[] = {0, 1, games / 3, games - 1, games};
    for (const SelectionCriteria& criteria : cases) {
        for (std::int64_t shown : starts) {
            auto run = [&](int threads) {
                FindOptions o;
                o.threads = threads;
                return FindNextGame(criteria, file_->pgnFile, file_->index, shown, o);
            };
            // The reference is found anew for each pair of criteria and start, and the messages
            // and error summary must agree as well as the game.
            FindResult one = run(1);
            for (int threads : kThreadCounts) {
                FindResult many = run(threads);
                EXPECT_EQ(many.found, one.found) << criteria.PlayerName << " from " << shown;
                EXPECT_EQ(many.lastGame, one.lastGame);
                EXPECT_EQ(many.message, one.message);
                EXPECT_EQ(many.scoreErrorSummary, one.scoreErrorSummary);
            }
        }
    }
}

TEST_F(BatchThreads, PublishAllWritesTheSameTextAndLists) {
    // One pass runs to the end and one is cancelled halfway. The braced std::int64_t gives both
    // list elements one type, which the loop needs to deduce the list.
    for (std::int64_t cancelAt : {std::int64_t{0}, file_->indexed.gameCount / 2}) {
        auto run = [&](int threads) {
            FakeOutput book, eco, players;
            PublishAllOptions o;
            o.threads = threads;
            o.pieceSize = 70000;
            o.progressInterval = std::chrono::milliseconds(0);
            o.progress = [cancelAt](const BatchProgress& p) { return p.gameNumber != cancelAt; };
            PublishAllResult r = PublishAllTo(book, "BOOK.TXT", eco, players, ListFileNamesFor("BOOK.TXT"),
                                              file_->pgnFile, file_->index, o);
            // The bar marks where one list ends, so text that moved from one list to the other
            // would show: "ab|c" differs from "a|bc", while both would read "abc" without it.
            return std::make_tuple(r, book.content, eco.content + "|" + players.content);
        };
        auto [one, oneBook, oneLists] = run(1);
        for (int threads : kThreadCounts) {
            auto [many, book, lists] = run(threads);
            EXPECT_TRUE(book == oneBook) << threads << " threads: " << book.size() << " bytes, not " << oneBook.size();
            EXPECT_TRUE(lists == oneLists) << threads;
            EXPECT_EQ(many.published, one.published);
            EXPECT_EQ(many.lastGame, one.lastGame);
            EXPECT_EQ(many.cancelled, one.cancelled);
            EXPECT_EQ(many.scoreErrorSummary, one.scoreErrorSummary);
        }
    }
}

}  // namespace
}  // namespace exporting
