#pragma once
// What annotation needs of an engine: the score of a position from the side to move's point
// of view and the best line from it. The UCI client serves it for the program and the batch
// command; tests serve it with scripted scores.
#include <string>
#include <vector>

#include "engine/analysis_line.h"
#include "engine/uci_info.h"
#include "platform/result.h"

namespace engine {

struct PositionScore {
    UciScore score;
    std::vector<std::string> pv;  // the best line, coordinate form
};

class PositionEvaluator {
  public:
    virtual ~PositionEvaluator() = default;
    // The engine's word on the position; fails with why it could not give one (and no later
    // call is expected to succeed).
    virtual platform::Result<PositionScore> Evaluate(const EnginePosition& position) = 0;
};

}  // namespace engine
