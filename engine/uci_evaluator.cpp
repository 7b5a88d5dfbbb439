/*
 * Turns the polled engine client into blocking calls: a start or a search is handed to the client,
 * then one loop polls it until the awaited state, a failure or a deadline comes. Start has to
 * succeed before Evaluate, since it fixes the search limit and the time allowed for it. A failure
 * text is kept and makes later evaluations fail at once until the next Start clears it.
 */
#include "engine/uci_evaluator.h"

namespace engine {
namespace {

constexpr int kWaitMs = 50;

}  // namespace

UciEvaluator::UciEvaluator(UciTimeouts timeouts) : client_(timeouts) {}

template <typename Done>
bool UciEvaluator::WaitUntil(Done done, std::chrono::steady_clock::time_point deadline,
                             const char* late) {
    // The order of the checks matters: failure comes before success, and success before the
    // deadline, so an answer read by the last Poll still counts when the time has just run out.
    for (;;) {
        client_.Poll();
        if (std::string why = client_.TakeFailure(); !why.empty()) {
            failure_ = why;
            return false;
        }
        if (client_.CurrentPhase() == UciClient::Phase::Failed ||
            client_.CurrentPhase() == UciClient::Phase::Off) {
            failure_ = "The engine ended unexpectedly.";
            return false;
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) {
            failure_ = late;
            client_.Quit();
            return false;
        }
        client_.WaitForOutput(kWaitMs);
    }
}

platform::Status UciEvaluator::Start(const std::vector<std::string>& command, int hashMb,
                                     SearchLimit limit) {
    failure_.clear();
    if (limit.nodes > 0) {
        limit_ = "nodes " + std::to_string(limit.nodes);
        searchTime_ = NodeSearchLimit;
    } else {
        limit_ = "movetime " + std::to_string(limit.movetimeMs);
        // With the defaults, a movetime of 1000 ms gives the loop 11000 ms. Grace is read here, so
        // a later change waits for the next Start.
        searchTime_ = std::chrono::milliseconds(limit.movetimeMs) + Grace;
    }
    if (platform::Status started = client_.Start(command, 1, hashMb); !started) {
        failure_ = started.message;
        return started;
    }
    // The client's own deadlines end a start that takes too long.
    const auto never = std::chrono::steady_clock::time_point::max();
    if (!WaitUntil([&] { return client_.CurrentPhase() == UciClient::Phase::Ready; }, never, ""))
        return platform::Failure{failure_};
    return {};
}

void UciEvaluator::NewGame() {
    client_.NewGame();
}

platform::Result<PositionScore> UciEvaluator::Evaluate(const EnginePosition& position) {
    if (!failure_.empty()) return platform::Failure{failure_};
    client_.Search(position.fen, position.moves, limit_, position.chess960);
    const auto deadline = std::chrono::steady_clock::now() + searchTime_;
    if (!WaitUntil([&] { return client_.SearchFinished(); }, deadline,
                   "The engine did not finish its search."))
        return platform::Failure{failure_};
    const EngineReport& r = client_.Report();
    // A search can finish without a score having been reported; this too makes later calls fail.
    if (!r.score) {
        failure_ = "The engine gave no score.";
        return platform::Failure{failure_};
    }
    return PositionScore{*r.score, r.pv};
}

}  // namespace engine
