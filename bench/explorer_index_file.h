#pragma once
// Building the opening explorer's index of a bench file into a file, for the benchmarks that
// time the build or need an index to query.
#include <cstdint>
#include <string>

#include "bench/bench_pgn_file.h"
#include "export/opening_index_build.h"
#include "platform/staged_file.h"

namespace bench {

// Builds the index of `file` (stamp `stamp`) into `path` on BatchThreadsWanted() threads;
// its size, or -1 on a failure.
inline std::int64_t BuildExplorerIndexInto(IndexedBenchFile& file, const platform::FileStamp& stamp,
                                           const std::string& path) {
    platform::StagedFile out;
    if (!out.Open(path)) return -1;
    exporting::OpeningBuildOptions options;
    options.threads = BatchThreadsWanted();
    if (!exporting::BuildOpeningIndex(file.pgnFile, file.index, stamp, out, options).ok) return -1;
    const std::int64_t size = out.Size();
    return out.Commit() ? size : -1;
}

}  // namespace bench
