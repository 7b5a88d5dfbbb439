#pragma once
// The UCI client as a position evaluator for annotation: each position is searched to a node
// count or for a time, and the caller waits for the engine's answer.
#include <chrono>
#include <string>
#include <vector>

#include "engine/position_evaluator.h"
#include "engine/uci_client.h"

namespace engine {

// How far each position is searched: `nodes` when above 0, otherwise `movetimeMs`.
struct SearchLimit {
    long long nodes = 0;
    int movetimeMs = 1000;
};

class UciEvaluator : public PositionEvaluator {
  public:
    explicit UciEvaluator(UciTimeouts timeouts = {});
    // Starts the engine with one thread and waits until it is ready. Fails with why it could
    // not be started or did not get ready.
    platform::Status Start(const std::vector<std::string>& command, int hashMb, SearchLimit limit);
    // The next positions belong to another game; see UciClient::NewGame.
    void NewGame();
    platform::Result<PositionScore> Evaluate(const EnginePosition& position) override;
    void Quit() { client_.Quit(); }

    // Longest a search may take beyond its own limit before the engine is given up.
    std::chrono::milliseconds Grace{10000};
    // Longest a search to a node count may take.
    std::chrono::milliseconds NodeSearchLimit{120000};

  private:
    // Polls until `done` holds or the engine fails; false on failure.
    template <typename Done>
    bool WaitUntil(Done done, std::chrono::steady_clock::time_point deadline, const char* late);

    UciClient client_;
    std::string limit_;
    std::chrono::milliseconds searchTime_{0};
    std::string failure_;  // why the engine was given up; every later Evaluate fails with it
};

}  // namespace engine
