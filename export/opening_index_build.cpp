#include "export/opening_index_build.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "export/game_batch.h"
#include "export/opening_codes.h"
#include "export/opening_game.h"
#include "export/opening_index_write.h"
#include "export/opening_spill.h"
#include "export/ordered_batch.h"

namespace exporting {
namespace {

constexpr std::size_t kFactsBytes = 7;
constexpr std::size_t kPositionBytes = 21;
// Each game's positions wait as about twice its text's size until the gathering thread takes
// them: shorter runs of games than the batches' default keep what waits to a few MiB.
constexpr std::int64_t kGatherRunBytes = 64 * 1024;

std::uint64_t Get(const char* in, int bytes) {
    return GetLittleEndian(reinterpret_cast<const std::uint8_t*>(in), bytes);
}

// A worker hands its game to the gathering thread as bytes: the facts, then each position.
void EncodeGame(const OpeningGame& g, std::string& out) {
    out.clear();
    AppendLittle(out, static_cast<std::uint64_t>(g.result), 1);
    AppendLittle(out, static_cast<std::uint64_t>(g.year), 2);
    AppendLittle(out, static_cast<std::uint64_t>(g.whiteRating), 2);
    AppendLittle(out, static_cast<std::uint64_t>(g.blackRating), 2);
    for (const GamePosition& p : g.positions) {
        AppendLittle(out, p.key.key, 8);
        AppendLittle(out, p.key.check, 4);
        AppendLittle(out, p.whiteToMove ? 1 : 0, 1);
        AppendLittle(out, p.move, 8);
    }
}

void DecodeGame(const std::string& in, OpeningGame& g) {
    g.positions.clear();
    if (in.size() < kFactsBytes) return;
    const char* b = in.data();
    g.result = static_cast<GameResult>(Get(b, 1) & 3);
    g.year = static_cast<int>(Get(b + 1, 2));
    g.whiteRating = static_cast<int>(Get(b + 3, 2));
    g.blackRating = static_cast<int>(Get(b + 5, 2));
    for (std::size_t at = kFactsBytes; at + kPositionBytes <= in.size(); at += kPositionBytes) {
        GamePosition p;
        p.key.key = Get(b + at, 8);
        p.key.check = static_cast<std::uint32_t>(Get(b + at + 8, 4));
        p.whiteToMove = Get(b + at + 12, 1) != 0;
        p.move = Get(b + at + 13, 8);
        g.positions.push_back(p);
    }
}

// Chunks of tuples from the merging thread to the writing one, a few at a time.
class TupleChannel {
  public:
    static constexpr std::size_t kChunk = 16 * 1024;
    // Hands `chunk` over (leaving it empty); false once the receiver has stopped.
    bool Send(std::vector<PositionTuple>& chunk) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return queue_.size() < kChunksWaiting || stopped_; });
        if (stopped_) return false;
        queue_.push_back(std::move(chunk));
        chunk.clear();
        changed_.notify_all();
        return true;
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    // The next chunk; false when the sender has closed and every chunk was taken.
    bool Receive(std::vector<PositionTuple>& chunk) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return false;
        chunk = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        return true;
    }
    // The receiver takes no more: a waiting sender gives up.
    void Stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

  private:
    static constexpr std::size_t kChunksWaiting = 4;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<PositionTuple>> queue_;
    bool closed_ = false;
    bool stopped_ = false;
};

}  // namespace

platform::Status BuildOpeningIndex(const platform::ByteFile& pgnFile,
                                   const platform::RecordFile& index,
                                   const platform::FileStamp& source, platform::StagedFile& out,
                                   const OpeningBuildOptions& options) {
    const std::int64_t gameCount = index.RecordCount();
    if (gameCount >= (std::int64_t{1} << 32))
        return platform::Failure{"The explorer index holds at most 4294967295 games."};
    TupleSorter sorter(options.bufferTuples);
    if (platform::Status started = sorter.Start(); !started.ok) return started;
    OpeningIndexWriter writer(out, sorter.ScratchPath("explorer-directory"));
    writer.Begin();

    GameWorkFactory makeWork = [] {
        auto reader = std::make_shared<OpeningGameReader>();
        auto game = std::make_shared<OpeningGame>();
        return GameWork([reader, game](const pgn::GameIndexRecord&,
                                       const std::vector<std::string>& lines, BatchGame& out) {
            reader->Read(lines, *game);
            // The game's positions travel as bytes in the slot's text.
            EncodeGame(*game, out.text);
        });
    };
    std::vector<PackedMove> moves;
    std::unordered_map<PackedMove, std::uint16_t> moveNumbers;
    OpeningGame game;
    ProgressGate gate(options);
    std::string failure;
    bool writeFailed = false;
    TakeGame take = [&](BatchGame& g) {
        DecodeGame(g.text, game);
        const OpeningGameFacts facts = FactsOfGame(game);
        if (!writer.AddFacts(g.number, facts)) {
            writeFailed = true;
            return false;
        }
        for (const GamePosition& p : game.positions) {
            auto [it, added] = moveNumbers.try_emplace(p.move, moves.size());
            if (added) {
                if (moves.size() > 0xFFFF) {
                    failure = "The games play more different moves than the explorer index holds.";
                    return false;
                }
                moves.push_back(p.move);
            }
            PositionTuple t;
            t.key = p.key.key;
            t.check = p.key.check;
            t.game = static_cast<std::uint32_t>(g.number);
            t.move = it->second;
            t.year = static_cast<std::uint16_t>(facts.year);
            t.rating =
                static_cast<std::uint16_t>(p.whiteToMove ? facts.whiteRating : facts.blackRating);
            t.result = static_cast<std::uint8_t>(facts.result);
            t.whiteToMove = p.whiteToMove;
            if (!sorter.Add(t)) return false;
        }
        return gate.Continue(g.number, gameCount);
    };
    const platform::Status read =
        RunGamesInOrder(pgnFile, index, 1, BatchThreads(options.threads), makeWork, take,
                        kGatherRunBytes);
    if (gate.Cancelled()) return platform::Failure{kExplorerBuildCancelled};
    if (!failure.empty()) return platform::Failure{failure};
    if (writeFailed) return writer.Failure();
    // A run that could not be written stops the batch too; Finish says why.
    if (platform::Status sorted = sorter.Finish(); !sorted.ok) return sorted;
    if (!read) return read;

    // The merge runs on a thread of its own and hands the tuples over in chunks, so that
    // merging and writing the index take turns on two cores.
    TupleChannel channel;
    platform::Status mergedStatus;
    std::thread merging([&] {
        std::vector<PositionTuple> chunk;
        mergedStatus = sorter.Merge([&](const PositionTuple& t) {
            chunk.push_back(t);
            return chunk.size() < TupleChannel::kChunk || channel.Send(chunk);
        });
        if (!chunk.empty()) channel.Send(chunk);
        channel.Close();
    });
    bool written = true;
    std::vector<PositionTuple> chunk;
    while (written && channel.Receive(chunk)) {
        for (const PositionTuple& t : chunk) {
            if (!(written = writer.AddTuple(t))) break;
        }
        // The merge takes a while on a large file: the progress bar stays full, Esc still works.
        if (written && !gate.Continue(gameCount, gameCount)) written = false;
    }
    channel.Stop();
    merging.join();
    if (gate.Cancelled()) return platform::Failure{kExplorerBuildCancelled};
    if (!written) return writer.Failure();
    if (!mergedStatus.ok) return mergedStatus;
    return writer.Finish(source, moves);
}

}  // namespace exporting
