#pragma once
// The PGN file a batch benchmark runs over, indexed once and untimed, as the program does when
// it opens a file: ANNOTRIX_BENCH_PGN when set, otherwise ten copies of a corpus file written
// to a private temporary directory. Whatever else a benchmark writes goes to that directory.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "pgn/game_index.h"
#include "platform/allocator_limits.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/temp_dir.h"

namespace bench {

// ANNOTRIX_CORPUS, or the corpus beside the source tree.
inline std::string CorpusDir() {
    if (const char* env = std::getenv("ANNOTRIX_CORPUS"); env != nullptr && *env != '\0') return env;
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../../shared/corpus";
}

// ANNOTRIX_BENCH_THREADS: how many threads a batch uses (0 or unset: the program's own count,
// platform::UsableCpuCount).
inline int BatchThreadsWanted() {
    const char* env = std::getenv("ANNOTRIX_BENCH_THREADS");
    return env != nullptr ? std::atoi(env) : 0;
}

// ANNOTRIX_BENCH_OUT: a directory where a batch leaves its output files after the last run,
// for the script to compare; unset, they go to the private directory and are removed.
inline std::string OutputDir(const std::string& privateDir) {
    const char* env = std::getenv("ANNOTRIX_BENCH_OUT");
    return env != nullptr && *env != '\0' ? std::string(env) : privateDir;
}
inline bool KeepOutput() {
    const char* env = std::getenv("ANNOTRIX_BENCH_OUT");
    return env != nullptr && *env != '\0';
}

struct IndexedBenchFile {
    platform::TempDir dir;
    std::string path;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexResult indexed;
    bool ready = false;  // false when the file could not be made or indexed (said on stderr)

    IndexedBenchFile() {
        // As the program's own start does, before any thread runs.
        platform::LimitAllocatorCaching();
        if (const platform::Status created = dir.Create(); !created) {
            std::fprintf(stderr, "%s\n", created.message.c_str());
            return;
        }
        const char* given = std::getenv("ANNOTRIX_BENCH_PGN");
        if (given != nullptr && *given != '\0') {
            path = given;
        } else {
            std::ifstream in(CorpusDir() + "/pgn/Carlsen.pgn", std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            path = dir.FilePath("games.pgn");
            std::ofstream out(path, std::ios::binary);
            for (int i = 0; i < 10; ++i) out << text << "\n";
        }
        indexed = pgn::IndexPgnFile(path, pgnFile, dir.FilePath("ch-pgn.tmp"), index);
        if (!indexed.ok || indexed.gameCount == 0) {
            std::fprintf(stderr, "cannot index %s: %s\n", path.c_str(), indexed.message.c_str());
            return;
        }
        ready = true;
    }
};

}  // namespace bench
