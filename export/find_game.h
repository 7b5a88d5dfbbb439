#pragma once
// Find Game / Find Next: from the game shown, the next game of the file that meets the
// selection criteria. The search starts after the game shown, never tests the game shown and
// does not go round to game 1; it uses the criteria and reference position last read.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/multiple_export.h"
#include "export/selection_criteria.h"
#include "pgn/line_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace exporting {

inline constexpr std::string_view kNoMoreGamesMessage = "No more games.";

struct FindOptions {
    BatchProgressFn progress;                         // may be empty; false is Cancel
    std::chrono::milliseconds progressInterval{100};  // 0: called for every game
    int threads = 0;                                  // games tested at once; 0: one per core
};

struct FindResult {
    std::int64_t found = 0;     // the matching game, 0 when none
    // The last game loaded by the search, for the window to show (the found game, or the last
    // game of the file after "No more games."); 0 when no game was loaded.
    std::int64_t lastGame = 0;
    bool cancelled = false;
    // "No more games." when the end of the file was reached, or a read failure; empty when a
    // game was found or the search was cancelled.
    std::string message;
    std::int64_t scoreErrors = 0;
    std::vector<std::int64_t> scoreErrorGames;
    std::string scoreErrorSummary;
};

// Tests the games after `shownGame`, in order, until one matches.
FindResult FindNextGame(const SelectionCriteria& criteria, const platform::ByteFile& pgnFile,
                        const platform::RecordFile& index,
                        std::int64_t shownGame, const FindOptions& options = {});

}  // namespace exporting
