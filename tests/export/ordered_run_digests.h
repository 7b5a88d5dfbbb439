#pragma once
// A generic batch for the ordered-batch tests: what it saw, in order, as each game's number,
// first byte, line count and last line.
#include <string>
#include <vector>

#include "export/ordered_batch.h"

namespace export_test {

struct OrderedRun {
    std::vector<std::string> taken;
    std::string error;
};

// Runs games from `firstGame` on, on `threads` threads with runs of `runBytes` (0: the
// default); the batch stops after game `stopAt` (0: it does not).
inline OrderedRun RunDigests(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                             std::int64_t firstGame, int threads, std::int64_t runBytes,
                             std::int64_t stopAt) {
    OrderedRun run;
    auto makeWork = [] {
        return [](const pgn::GameIndexRecord& record, const std::vector<std::string>& lines,
                  exporting::BatchGame& out) {
            out.text = std::to_string(record.GameNumber) + ":" + std::to_string(record.FirstByte) + ":" +
                       std::to_string(lines.size()) + ":" + (lines.empty() ? "" : lines.back());
        };
    };
    auto take = [&](exporting::BatchGame& g) {
        run.taken.push_back(g.text);
        return g.number != stopAt;
    };
    run.error = exporting::RunGamesInOrder(pgnFile, index, firstGame, threads, makeWork, take,
                                           runBytes).message;
    return run;
}

}  // namespace export_test
