#pragma once
// Building the opening explorer's index of an indexed PGN file: every game read and replayed
// on every core (in file order, as every batch reads them); each game's facts written to the
// index file at once and its positions, as tuples, sorted in bounded memory (opening_spill.h);
// the sorted tuples then written out as the index file's positions (opening_index_write.h).
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/result.h"
#include "platform/staged_file.h"

namespace exporting {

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
    std::size_t bufferTuples = 0;  // positions sorted in memory at a time (0: a few MiB's worth)
};

// Calls the progress callback at most every interval; remembers a request to stop.
class ProgressGate {
  public:
    explicit ProgressGate(const OpeningBuildOptions& options) : options_(options) {}
    bool Continue(std::int64_t done, std::int64_t total) {
        if (!options_.progress) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < options_.progressInterval) return true;
        last_ = now;
        if (!options_.progress({done, total})) cancelled_ = true;
        return !cancelled_;
    }
    bool Cancelled() const { return cancelled_; }

  private:
    const OpeningBuildOptions& options_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    bool cancelled_ = false;
};

// Writes the index of the games of `pgnFile` listed in `index` (stamp `source`) into `out`,
// an empty staged file, which the caller then commits. Fails on a read or write error, or
// with the message kExplorerBuildCancelled when the progress callback stopped it.
platform::Status BuildOpeningIndex(const platform::ByteFile& pgnFile,
                                   const platform::RecordFile& index,
                                   const platform::FileStamp& source, platform::StagedFile& out,
                                   const OpeningBuildOptions& options = {});

inline constexpr const char* kExplorerBuildCancelled = "Building the explorer index was cancelled.";

}  // namespace exporting
