#include "tool/annotate_games.h"

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "pgn/discard_position_store.h"
#include "pgn/game_loader.h"
#include "platform/quit_signals.h"
#include "tool/escaped_text.h"

namespace {

// What the engines share: the input (read one game at a time), the finished games and the
// first failure.
struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    std::int64_t nextGame = 0;
    std::map<std::int64_t, std::string> finished;
    std::string failure;
    int running = 0;
};

bool StopWanted(Shared& shared) {
    if ((platform::QuitSignalCaught() != 0)) return true;
    std::lock_guard<std::mutex> hold(shared.lock);
    return !shared.failure.empty();
}

void Fail(Shared& shared, const std::string& why) {
    std::lock_guard<std::mutex> hold(shared.lock);
    if (shared.failure.empty()) shared.failure = why;
}

void RunEngine(IndexedPgn& in, const AnnotateJob& job, Shared& shared) {
    engine::UciEvaluator evaluator;
    const platform::Status started = evaluator.Start(job.engine, job.hashMb, job.limit);
    if (!started) {
        Fail(shared, "the engine " + job.engine[0] + " could not be started: " + started.message);
    }
    position::PositionBuffers buffers;
    pgn::DiscardPositionStore store;
    while (started.ok && !StopWanted(shared)) {
        pgn::LoadedGame game;
        std::int64_t number = 0;
        {
            std::lock_guard<std::mutex> hold(shared.lock);
            if (shared.nextGame > job.last) break;
            number = shared.nextGame++;
            game = pgn::LoadGame(in.pgnFile, in.index, number, buffers, store);
        }
        if (!game.ok) {
            Fail(shared, "game " + std::to_string(number) + " cannot be read" +
                             (game.messages.empty() ? "" : ": " + game.messages[0]));
            break;
        }
        // Each game from a cleared engine, so that a search to a node count always ends alike.
        evaluator.NewGame();
        const engine::AnnotationOutcome outcome =
            engine::AnnotateGame(game.model.Movetext(), game.start, job.settings, evaluator,
                                 [&] { return StopWanted(shared); });
        if (!outcome.complete) {
            // A stop leaves the game unfinished: it is not written, and a resumed run does it.
            if (!outcome.failure.empty() && !(platform::QuitSignalCaught() != 0))
                Fail(shared, "game " + std::to_string(number) + ": " + outcome.failure);
            break;
        }
        pgn::GameModel model = game.model;
        model.SetMovetext(outcome.movetext);
        std::string text = GameRecordText(model.GameText(job.lineEnd), job.lineEnd);
        std::lock_guard<std::mutex> hold(shared.lock);
        shared.finished.emplace(number, std::move(text));
        shared.changed.notify_all();
    }
    evaluator.Quit();
    std::lock_guard<std::mutex> hold(shared.lock);
    --shared.running;
    shared.changed.notify_all();
}

}  // namespace

std::string GameRecordText(std::string text, const std::string& lineEnd) {
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += lineEnd;
    return text + lineEnd;
}

AnnotateOutcome AnnotateGames(IndexedPgn& in, const AnnotateJob& job, platform::AppendOutput& out) {
    AnnotateOutcome result;
    Shared shared;
    shared.nextGame = job.first;
    const std::int64_t total = job.last - job.first + 1;
    const int engines =
        static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(job.engines, total)));
    std::vector<std::thread> threads;
    shared.running = engines;
    for (int i = 0; i < engines; ++i) threads.emplace_back([&] { RunEngine(in, job, shared); });

    std::int64_t toWrite = job.first;
    bool writeFailed = false;
    std::unique_lock<std::mutex> hold(shared.lock);
    for (;;) {
        // The finished games that follow those written go out now, in the order of the file.
        for (auto it = shared.finished.find(toWrite); !writeFailed && it != shared.finished.end();
             it = shared.finished.find(toWrite)) {
            const std::string text = std::move(it->second);
            shared.finished.erase(it);
            hold.unlock();
            const std::int64_t before = out.Size();
            const bool ok = out.Append(text);
            // A game the disk took only in part is cut off again: the output ends with a whole
            // game.
            if (!ok) out.TruncateTo(before);
            hold.lock();
            if (!ok) {
                writeFailed = true;
                if (shared.failure.empty())
                    shared.failure = "the output cannot be written: " + out.LastError();
                break;
            }
            ++toWrite;
            ++result.written;
            std::fprintf(stderr, "annotrix-tool: annotated %lld of %lld games\n",
                         static_cast<long long>(result.written), static_cast<long long>(total));
        }
        // Done, or no engine is left to finish the game next in line.
        if (toWrite > job.last || shared.running == 0) break;
        // The signal handler cannot wake this wait: it looks again now and then.
        shared.changed.wait_for(hold, std::chrono::milliseconds(200));
    }
    result.failure = shared.failure;
    hold.unlock();
    for (std::thread& t : threads) t.join();
    result.stopped = (platform::QuitSignalCaught() != 0) && toWrite <= job.last;
    return result;
}
