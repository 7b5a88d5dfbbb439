#include "export/ordered_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "export/decoded_runs.h"
#include "export/game_batch.h"
#include "export/piece_runs.h"
#include "platform/cpu_count.h"

namespace exporting {

namespace {

// About this much PGN text per run: enough to keep the per-run costs (a reader, a wake-up)
// small next to the work, small enough that the runs ahead of the batch stay a few MiB.
constexpr std::int64_t kDefaultRunBytes = 256 * 1024;
// Runs ahead of the batch at most; with the text of a published game about as long as the
// game, this bounds what waits in memory to some tens of MiB on any number of cores.
constexpr int kMostRunsAhead = 20;
// A compressed file's runs are worked in the order their text is decoded, which, with several
// pieces decoded at once, is not file order: more runs may wait, as long as what they hold
// for the batch stays within a budget (a Find holds about 40 KiB for a run's games, an
// export about the run's text).
constexpr int kMostDecodedRunsAhead = 256;
constexpr std::int64_t kResultBudget = 6 << 20;
// A compressed file's decoded text waiting for the workers, at most (see DecodedRuns), in
// runs: for the stream of the lowest runs, one for each worker to work on and a few ready to
// be taken; for the streams ahead of it, two each, which the workers take when they would
// otherwise wait. More waiting text would not make the batch faster.
constexpr int kLeadRunsReady = 4;
constexpr int kRunsAheadPerStream = 2;
// The streams decoding at once: as many as their decoders' memory allows within this (three
// for pzstd's frames, with their 2 MiB windows), and no more than four, which together decode
// faster than fifteen workers test games by a player.
constexpr std::int64_t kDecoderBudget = 9 << 20;
constexpr int kMostStreams = 4;
// The line reader of a run read from memory: a copy of it needs no large reads.
constexpr std::size_t kViewReaderBuffer = 64 << 10;

struct Run {
    std::vector<BatchGame> games;
    std::string readError;  // the failure that ended the reading in this run
    bool ended = false;     // the index ended before the run did, or the reading failed
    bool assigned = false;  // a worker has taken it
    bool ready = false;
    std::int64_t bytes = 0;  // about what its games hold in memory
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
        if (run.games.empty()) run.games.reserve(static_cast<std::size_t>(last - reader.NextGame() + 1));
        BatchGame& game = run.games.emplace_back();
        game.number = record.GameNumber;
        work(record, lines, game);
    }
}

std::int64_t HeldBytes(const Run& run) {
    std::int64_t bytes = static_cast<std::int64_t>(run.games.capacity() * sizeof(BatchGame));
    for (const BatchGame& game : run.games)
        bytes += static_cast<std::int64_t>(game.text.capacity() + game.ecoLine.capacity() +
                                           game.playerLines.capacity());
    return bytes;
}

class Pool {
public:
    // Runs of `gamesPerRun` games from `firstGame` on, each read by its worker from the file;
    // or, given `spans`, those runs, read from their text as `streams` threads decode it.
    Pool(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
         std::int64_t firstGame, std::int64_t gameCount, std::int64_t gamesPerRun,
         std::int64_t runBytes, int threads, std::vector<RunSpan> spans = {}, int streams = 0)
        : pgnFile_(pgnFile), index_(index), firstGame_(firstGame),
          gameCount_(gameCount), gamesPerRun_(gamesPerRun), runBytes_(runBytes),
          runCount_(!spans.empty() ? static_cast<std::int64_t>(spans.size())
                                   : (gameCount - firstGame + gamesPerRun) / gamesPerRun),
          window_(spans.empty() ? std::min(threads + 2, kMostRunsAhead)
                                : std::max(threads + 2, kMostDecodedRunsAhead)),
          runs_(static_cast<std::size_t>(window_)) {
        if (!spans.empty()) {
            decoded_ = std::make_unique<DecodedRuns>(pgnFile, std::move(spans), streams,
                                                     threads + kLeadRunsReady,
                                                     streams * kRunsAheadPerStream, mutex_, workCv_);
        }
    }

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
                DoneCv().wait(lock, [&] { return run.ready; });
            }
            for (BatchGame& game : run.games)
                if (!take(game)) return {};
            if (run.ended) return run.readError;
            bool unblocks = true;  // whether a worker may wait for what this take frees
            {
                std::lock_guard lock(mutex_);
                if (decoded_) {
                    // Workers wait for a decoded text (and are told of it), for room in the
                    // budget, or for the window to move onto a decoded run.
                    const std::int64_t edge = taken_ + window_;
                    unblocks = heldResults_ >= kResultBudget ||
                               (edge < runCount_ && decoded_->ReadyLocked(edge));
                }
                heldResults_ -= run.bytes;
                // Many slots may wait at once: each gives its memory back.
                if (decoded_) std::vector<BatchGame>().swap(run.games);
                run.games.clear();
                run.bytes = 0;
                run.assigned = false;
                run.ready = false;
                ++taken_;
            }
            if (unblocks) workCv_.notify_all();
        }
        return {};
    }

    // Workers and streams end after the game or run they are on.
    void StopAndJoin() {
        stopping_.store(true, std::memory_order_relaxed);
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        workCv_.notify_all();
        if (decoded_) decoded_->Stop();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
        decoded_.reset();
    }

private:
    // With the lock held: the next run in file order, once it is within the window; -1 when
    // there is none left or the batch stopped.
    std::int64_t NextRunLocked(std::unique_lock<std::mutex>& lock) {
        workCv_.wait(lock, [&] { return stop_ || next_ >= runCount_ || next_ < taken_ + window_; });
        if (stop_ || next_ >= runCount_) return -1;
        return next_++;
    }

    // With the lock held: the lowest run within the window whose text is decoded (or failed to
    // be), while what the finished runs waiting hold is within the budget (the run the batch
    // waits for regardless); -1 when there is none left or the batch stopped.
    std::int64_t NextDecodedRunLocked(std::unique_lock<std::mutex>& lock) {
        for (;;) {
            if (stop_ || next_ >= runCount_) return -1;
            const std::int64_t end = std::min(runCount_, taken_ + window_);
            for (std::int64_t r = taken_; r < end; ++r) {
                Run& run = runs_[static_cast<std::size_t>(r % window_)];
                if (run.assigned || !decoded_->ReadyLocked(r)) continue;
                if (heldResults_ >= kResultBudget && r != taken_) break;
                run.assigned = true;
                ++next_;  // counts the runs taken
                return r;
            }
            workCv_.wait(lock);
        }
    }

    void Work(const GameWork& work) {
        platform::ByteFile pgnFile;
        platform::RecordFile index;
        const bool opened = pgnFile_.Duplicate(pgnFile) && index_.Duplicate(index);
        for (;;) {
            std::int64_t r;
            const platform::TextBuffer* text = nullptr;
            {
                std::unique_lock lock(mutex_);
                r = decoded_ ? NextDecodedRunLocked(lock) : NextRunLocked(lock);
                if (r < 0) return;
                std::string decodeError;
                if (decoded_) text = decoded_->TextLocked(r, decodeError);
            }
            Run& run = runs_[static_cast<std::size_t>(r % window_)];
            const std::int64_t first = decoded_ ? decoded_->Span(r).first : firstGame_ + r * gamesPerRun_;
            const std::int64_t last =
                decoded_ ? decoded_->Span(r).last : std::min(gameCount_, first + gamesPerRun_ - 1);
            if (!opened) {
                run.ended = true;
                run.readError = !pgnFile.LastError().empty() ? pgnFile.LastError() : index.LastError();
            } else if (text) {
                // The run's decoded text, read where the file has it, from memory.
                platform::ByteFile view;
                view.ViewText(pgnFile_.Path(), text->data(), text->size(), decoded_->Span(r).textBegin);
                IndexedGameReader reader(view, index, first, kViewReaderBuffer, last);
                WorkRun(reader, last, work, stopping_, run);
            } else {
                // Read from the file itself; where the text could not be decoded, this meets
                // the failure at the game it lies in.
                IndexedGameReader reader(pgnFile, index, first, static_cast<std::size_t>(runBytes_), last);
                WorkRun(reader, last, work, stopping_, run);
            }
            if (decoded_) decoded_->Release(r);
            const std::int64_t bytes = decoded_ ? HeldBytes(run) : 0;
            {
                std::lock_guard lock(mutex_);
                run.bytes = bytes;
                heldResults_ += bytes;
                run.ready = true;
            }
            // Only the batch waits for a decoded run to be done; with a plain file the workers
            // waiting for the window are told as well, which measured faster there.
            if (decoded_)
                doneCv_.notify_one();
            else
                workCv_.notify_all();
        }
    }

    std::condition_variable& DoneCv() { return decoded_ ? doneCv_ : workCv_; }

    const platform::ByteFile& pgnFile_;
    const platform::RecordFile& index_;
    const std::int64_t firstGame_, gameCount_, gamesPerRun_, runBytes_, runCount_;
    const int window_;
    std::vector<Run> runs_;  // run r waits in runs_[r % window_]
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable workCv_;  // workers wait here for a run to take
    std::condition_variable doneCv_;  // the batch waits here for the decoded run it takes next
    std::int64_t next_ = 0;   // the next run a worker takes (decoded runs: how many were taken)
    std::int64_t taken_ = 0;  // runs the batch has finished with
    std::int64_t heldResults_ = 0;  // what the finished runs not yet taken hold
    bool stop_ = false;
    std::atomic<bool> stopping_{false};  // stop_, read without the lock between games
    std::unique_ptr<DecodedRuns> decoded_;  // last: its streams stop before the rest goes
};

// A compressed file's runs along its pieces; none when the file is plain or its runs cannot
// follow its access points (the workers then read the file themselves).
std::vector<RunSpan> DecodedRunSpans(const platform::ByteFile& pgnFile,
                                     const platform::RecordFile& index, std::int64_t firstGame,
                                     std::int64_t gamesPerRun) {
    if (!pgnFile.IsCompressed()) return {};
    platform::Result<std::vector<RunSpan>> runs = RunsFollowingPieces(
        index, firstGame, gamesPerRun, pgnFile.AccessPointOffsets(), pgnFile.Size());
    return runs ? std::move(runs.value) : std::vector<RunSpan>{};
}

// As many streams as their decoders' memory allows, each decoding a piece of its own.
int StreamCount(const platform::ByteFile& pgnFile, int threads) {
    const std::int64_t perDecoder = std::max<std::int64_t>(pgnFile.DecoderBytes(), 1);
    return static_cast<int>(std::clamp<std::int64_t>(kDecoderBudget / perDecoder, 1,
                                                     std::min(threads, kMostStreams)));
}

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
    Pool pool(pgnFile, index, firstGame, gameCount, gamesPerRun, runBytes, threads,
              DecodedRunSpans(pgnFile, index, firstGame, gamesPerRun), StreamCount(pgnFile, threads));
    pool.Start(threads, makeWork);
    std::string error = pool.Consume(take);
    pool.StopAndJoin();
    if (!error.empty()) return platform::Failure{error};
    return {};
}

}  // namespace exporting
