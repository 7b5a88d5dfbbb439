#pragma once
// Running a batch over the games of an indexed file on several threads while the batch itself
// sees the games strictly in file order, exactly as a run on one thread would.
//
// The games are cut into runs of consecutive games of about 256 KiB of text each. Worker
// threads (one per core) take the runs in order, each reading its run through a reader of its
// own and doing the per-game work (loading, replay, criteria, the text to write) into a slot.
// The runs of a compressed file follow its access points instead, and a few stream threads
// decode each piece once, run after run, while the workers read each run from its decoded
// text (see decoded_runs.h).
// The calling thread takes the slots in order and hands the games one by one to the batch,
// which writes, counts, reports progress and decides when to stop, as it would on one thread.
// Only a bounded number of runs is ahead of the batch at any time, which bounds memory.
// When the batch stops (a match found, Cancel, a write failure), the workers finish the game
// they are on and end; work done past the stop is dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "pgn/line_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace exporting {

// One game as a worker left it for the batch.
struct BatchGame {
    std::int64_t number = 0;
    bool scoreError = false;  // the FEN could not be read or a move could not be played
    bool matches = false;
    std::string text;         // what the batch writes for the game (may stay empty)
    std::string ecoLine;      // Publish All's list lines
    std::string playerLines;
};

// The work for one game, given its index record and lines. Each worker thread gets its own
// from the factory, so it may keep state (buffers, a visitor) between games.
using GameWork = std::function<void(const pgn::GameIndexRecord& record,
                                    const std::vector<std::string>& lines, BatchGame& out)>;
using GameWorkFactory = std::function<GameWork()>;
// Takes the next game in file order; false stops the batch.
using TakeGame = std::function<bool(BatchGame& game)>;

// Threads for a batch: `requested`, or one per core when it is 0.
int BatchThreads(int requested);

// Runs the games from `firstGame` to the last indexed one. Fails with the read failure that
// ended the batch early; succeeds when every game was read or the batch stopped itself.
// `runBytes` sets the size of a run (0: the default of 256 KiB; tests make it small).
platform::Status RunGamesInOrder(const platform::ByteFile& pgnFile,
                                 const platform::RecordFile& index, std::int64_t firstGame,
                                 int threads, const GameWorkFactory& makeWork,
                                 const TakeGame& take, std::int64_t runBytes = 0);

}  // namespace exporting
