#pragma once
// Building the opening explorer's index of an indexed PGN file: every game read and replayed
// on every core (in file order, as every batch reads them), its positions gathered into one
// table, and the table written out in the index file's form (opening_index.h).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/opening_game.h"
#include "export/opening_index.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/result.h"

namespace exporting {

// Gathers the games one after the other (in file order) and writes the index file's bytes.
class OpeningIndexBuilder {
  public:
    void AddGame(std::int64_t number, const OpeningGame& game);
    // The whole index file for a PGN file with stamp `source`.
    std::string Encode(const platform::FileStamp& source) const;
    std::int64_t GameCount() const { return static_cast<std::int64_t>(facts_.size()); }

  private:
    struct MoveCounts {
        PackedMove move = 0;
        std::uint64_t games = 0, whiteWins = 0, draws = 0, blackWins = 0;
        std::uint64_t ratingCount = 0, ratingSum = 0;
        int latestYear = 0;
        std::int64_t lastGame = 0;
        std::string gameDeltas;  // varint differences between the game numbers
    };
    struct PositionCounts {
        std::uint64_t key = 0;
        std::uint32_t check = 0;
        std::uint32_t flags = 0;
        std::vector<MoveCounts> moves;
    };
    std::vector<OpeningGameFacts> facts_;
    std::unordered_map<std::uint64_t, std::uint32_t> slots_;
    std::vector<PositionCounts> positions_;
};

struct OpeningBuildProgress {
    std::int64_t gamesRead = 0;
    std::int64_t gameCount = 0;
};
// Called while the index is built, at most every `interval`; false stops the build.
using OpeningBuildProgressFn = std::function<bool(const OpeningBuildProgress&)>;

struct OpeningBuildOptions {
    int threads = 0;  // 0: one per core
    OpeningBuildProgressFn progress;
    std::chrono::milliseconds progressInterval{100};
};

// The index file's bytes for the games of `pgnFile` listed in `index`. Fails on a read error,
// or with the message "Building the explorer index was cancelled." when the progress callback
// stopped it.
platform::Result<std::string> BuildOpeningIndexBytes(const platform::ByteFile& pgnFile,
                                                     const platform::RecordFile& index,
                                                     const platform::FileStamp& source,
                                                     const OpeningBuildOptions& options = {});

inline constexpr const char* kExplorerBuildCancelled = "Building the explorer index was cancelled.";

}  // namespace exporting
