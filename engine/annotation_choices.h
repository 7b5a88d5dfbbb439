#pragma once
// The choices of the Annotate Game with Engine dialog, read from its boxes into what the
// annotation runs with, or the reason they cannot be used.
#include <string>

#include "engine/game_annotator.h"
#include "engine/uci_evaluator.h"
#include "platform/result.h"

namespace engine {

struct AnnotationChoices {
    bool byNodes = false;       // a node count per position, else a time
    std::string seconds = "1";  // time per position
    std::string nodes = "100000";
    bool white = true;
    bool black = true;
    std::string inaccuracy = "0.5";  // the losses in pawns that make the marks
    std::string mistake = "1.0";
    std::string blunder = "2.0";
};

struct AnnotationRequest {
    AnnotationSettings settings;
    SearchLimit limit;
};

// Fails with the message that says which choice cannot be used.
platform::Result<AnnotationRequest> ReadAnnotationChoices(const AnnotationChoices& choices);

}  // namespace engine
