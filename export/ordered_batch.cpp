#include "export/ordered_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "export/game_batch.h"
#include "platform/cpu_count.h"

namespace exporting {

namespace {

// About this much PGN text per run: enough to keep the per-run costs (a reader, a wake-up)
// small next to the work, small enough that the runs ahead of the batch stay a few MiB.
constexpr std::int64_t kDefaultRunBytes = 256 * 1024;
// Runs ahead of the batch at most; with the text of a published game about as long as the
// game, this bounds what waits in memory to some tens of MiB on any number of cores.
constexpr int kMostRunsAhead = 20;

struct Run {
    std::vector<BatchGame> games;
    std::string readError;  // the failure that ended the reading in this run
    bool ended = false;     // the index ended before the run did, or the reading failed
    bool ready = false;
};

// Reads games first..last (while they exist) through `reader` and does the work of each.
// `stop` is looked at before every game.
void WorkRun(IndexedGameReader& reader, std::int64_t last, const GameWork& work,
             const std::atomic<bool>& stop, Run& run) {
    pgn::GameIndexRecord record;
    std::vector<std::string> lines;
    std::string error;
    while (reader.NextGame() <= last && !stop.load(std::memory_order_relaxed)) {
        if (!reader.Next(record, lines, error)) {
            run.ended = true;
            run.readError = error;
            return;
        }
        BatchGame& game = run.games.emplace_back();
        game.number = record.GameNumber;
        work(record, lines, game);
    }
}

class Pool {
public:
    Pool(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
         std::int64_t firstGame, std::int64_t gameCount, std::int64_t gamesPerRun,
         std::int64_t runBytes, int threads)
        : pgnFile_(pgnFile), index_(index), firstGame_(firstGame),
          gameCount_(gameCount), gamesPerRun_(gamesPerRun), runBytes_(runBytes),
          runCount_((gameCount - firstGame + gamesPerRun) / gamesPerRun),
          window_(std::min(threads + 2, kMostRunsAhead)), runs_(static_cast<std::size_t>(window_)) {}

    ~Pool() { StopAndJoin(); }

    void Start(int threads, const GameWorkFactory& makeWork) {
        threads = std::min(threads, window_);
        for (int i = 0; i < threads; ++i) workers_.emplace_back([this, work = makeWork()] { Work(work); });
    }

    std::string Consume(const TakeGame& take) {
        for (std::int64_t r = 0; r < runCount_; ++r) {
            Run& run = runs_[static_cast<std::size_t>(r % window_)];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return run.ready; });
            }
            for (BatchGame& game : run.games)
                if (!take(game)) return {};
            if (run.ended) return run.readError;
            {
                std::lock_guard lock(mutex_);
                run.games.clear();
                run.ready = false;
                ++taken_;
            }
            changed_.notify_all();
        }
        return {};
    }

    // Workers end after the game they are on.
    void StopAndJoin() {
        stopping_.store(true, std::memory_order_relaxed);
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

private:
    void Work(const GameWork& work) {
        platform::ByteFile pgnFile;
        platform::RecordFile index;
        const bool opened = pgnFile_.Duplicate(pgnFile) && index_.Duplicate(index);
        for (;;) {
            std::int64_t r;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || next_ >= runCount_ || next_ < taken_ + window_; });
                if (stop_ || next_ >= runCount_) return;
                r = next_++;
            }
            Run& run = runs_[static_cast<std::size_t>(r % window_)];
            const std::int64_t first = firstGame_ + r * gamesPerRun_;
            const std::int64_t last = std::min(gameCount_, first + gamesPerRun_ - 1);
            if (!opened) {
                run.ended = true;
                run.readError = !pgnFile.LastError().empty() ? pgnFile.LastError() : index.LastError();
            } else {
                IndexedGameReader reader(pgnFile, index, first, static_cast<std::size_t>(runBytes_));
                WorkRun(reader, last, work, stopping_, run);
            }
            {
                std::lock_guard lock(mutex_);
                run.ready = true;
            }
            changed_.notify_all();
        }
    }

    const platform::ByteFile& pgnFile_;
    const platform::RecordFile& index_;
    const std::int64_t firstGame_, gameCount_, gamesPerRun_, runBytes_, runCount_;
    const int window_;
    std::vector<Run> runs_;  // run r waits in runs_[r % window_]
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::int64_t next_ = 0;   // the next run a worker takes
    std::int64_t taken_ = 0;  // runs the batch has finished with
    bool stop_ = false;
    std::atomic<bool> stopping_{false};  // stop_, read without the lock between games
};

}  // namespace

int BatchThreads(int requested) {
    if (requested > 0) return requested;
    return platform::UsableCpuCount();
}

platform::Status RunGamesInOrder(const platform::ByteFile& pgnFile,
                                 const platform::RecordFile& index, std::int64_t firstGame,
                                 int threads, const GameWorkFactory& makeWork,
                                 const TakeGame& take, std::int64_t runBytes) {
    if (runBytes <= 0) runBytes = kDefaultRunBytes;
    firstGame = std::max<std::int64_t>(firstGame, 1);
    const std::int64_t gameCount = index.RecordCount();
    threads = BatchThreads(threads);
    if (firstGame > gameCount) return {};

    if (threads == 1) {
        // One reader over the whole range, each game worked and taken in turn.
        IndexedGameReader reader(pgnFile, index, firstGame);
        GameWork work = makeWork();
        pgn::GameIndexRecord record;
        std::vector<std::string> lines;
        std::string error;
        BatchGame game;
        while (reader.Next(record, lines, error)) {
            game = BatchGame{};
            game.number = record.GameNumber;
            work(record, lines, game);
            if (!take(game)) return {};
        }
        if (!error.empty()) return platform::Failure{error};
        return {};
    }

    const std::int64_t averageGame = std::max<std::int64_t>(1, pgnFile.Size() / gameCount);
    const std::int64_t gamesPerRun = std::clamp<std::int64_t>(runBytes / averageGame, 1, 4096);
    Pool pool(pgnFile, index, firstGame, gameCount, gamesPerRun, runBytes, threads);
    pool.Start(threads, makeWork);
    std::string error = pool.Consume(take);
    pool.StopAndJoin();
    if (!error.empty()) return platform::Failure{error};
    return {};
}

}  // namespace exporting
