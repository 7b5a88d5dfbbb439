#pragma once
// The work of annotrix-tool annotate: games of an indexed file annotated by several engines
// side by side and appended to the output in the order of the file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_annotator.h"
#include "engine/uci_evaluator.h"
#include "platform/append_file.h"
#include "tool/indexed_pgn.h"

struct AnnotateJob {
    std::vector<std::string> engine;  // program and arguments
    int hashMb = 16;
    engine::SearchLimit limit;
    engine::AnnotationSettings settings;
    int engines = 1;
    std::int64_t first = 1;  // the games of the input to annotate
    std::int64_t last = 0;
    std::string lineEnd = "\n";
};

struct AnnotateOutcome {
    std::int64_t written = 0;  // games appended
    bool stopped = false;      // a stop signal ended the run early
    std::string failure;       // why the run ended early, when it failed
};

// Annotates the job's games of `in` and appends each, with the blank line after it, to `out`
// as soon as the games before it are there; progress goes to standard error. A stop signal or
// a failure ends the run with every game before the first unfinished one written.
AnnotateOutcome AnnotateGames(IndexedPgn& in, const AnnotateJob& job, platform::AppendOutput& out);

// A game's text as the output holds it: ended by a line end, then a blank line.
std::string GameRecordText(std::string text, const std::string& lineEnd);
