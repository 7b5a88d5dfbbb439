#pragma once
// What the opening explorer reads from the PGN file itself rather than from its index: the
// games that reached one position at any depth (the index keeps only the first plies of each
// game), and the games that meet the Find criteria. Both read every game in file order on
// every core, report their progress and can be stopped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/opening_game.h"
#include "export/opening_index.h"
#include "export/opening_index_build.h"
#include "export/ordered_batch.h"
#include "export/selection_criteria.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/result.h"
#include "position/position_key.h"

namespace exporting {

inline constexpr const char* kExplorerScanCancelled = "The scan of the file's games was stopped.";
inline constexpr const char* kExplorerFilterCancelled = "Find criteria stopped: every game counts.";

// Runs `makeWork`'s work on every game of the file in file order on the options' threads and
// hands each game to `take`, reporting progress at the options' interval; a progress answer of
// false stops the run with the message `stopped`. Fails with the read error that ended it.
platform::Status RunOpeningBatch(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                                 const OpeningBuildOptions& options, const GameWorkFactory& makeWork,
                                 const std::function<void(BatchGame&)>& take, const char* stopped);

// One game that reached the scanned position: the move it played from there (the first time,
// when it came back), whether White was to move, and the facts the table counts.
struct ScannedGame {
    std::int64_t number = 0;
    PackedMove move = kGameEndedHere;
    bool whiteToMove = true;
    GameResult result = GameResult::Unknown;
    int whiteRating = 0;
    int blackRating = 0;
    int year = 0;
};

// The games of the file that reached `key`, in file order, each counted once however often it
// came back to it and however it got there. Fails on a read error, or with
// kExplorerScanCancelled when the progress callback stopped it.
platform::Result<std::vector<ScannedGame>> ScanGamesForPosition(
    const platform::ByteFile& pgnFile, const platform::RecordFile& index,
    const position::PositionKey& key, const OpeningBuildOptions& options = {});

// The moves table and the games from the 0-based `firstGame` on (at most `maxGames`; 0: all)
// of scanned games, counted as the index counts them; `filter` keeps some of the games.
ExplorerAnswer CountScannedGames(const std::vector<ScannedGame>& games, std::int64_t firstGame = 0,
                                 std::int64_t maxGames = 0, const GameFilter& filter = {});

// Which games meet `criteria` (entry n - 1 for game n), each game tested as Find Game tests it
// (its moves replayed when a length or position criterion is on). Fails on a read error, or
// with kExplorerFilterCancelled when the progress callback stopped it.
platform::Result<std::vector<bool>> MatchGamesToCriteria(const platform::ByteFile& pgnFile,
                                                         const platform::RecordFile& index,
                                                         const SelectionCriteria& criteria,
                                                         const OpeningBuildOptions& options = {});

}  // namespace exporting
