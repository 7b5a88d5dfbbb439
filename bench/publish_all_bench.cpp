// Publish All over a whole PGN file: every game replayed and written as text with its diagrams,
// and the two list files. Games per second show as items_per_second, the bytes written as
// bytes_per_second. The file is ANNOTRIX_BENCH_PGN (bench/publish_all makes a 1 GiB one and
// measures the peak RSS of the run); without it, ten copies of a corpus file. The file is
// indexed once, untimed, as the program does when it opens a file. The published files go to
// a private temporary directory and are removed after each run.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "export/publish_all.h"
#include "pgn/game_index.h"
#include "platform/temp_dir.h"

namespace {

// ANNOTRIX_CORPUS, or the corpus beside the source tree.
std::string CorpusDir() {
    if (const char* env = std::getenv("ANNOTRIX_CORPUS"); env != nullptr && *env != '\0') return env;
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../../shared/corpus";
}

struct BenchFile {
    platform::TempDir dir;
    std::string path;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexResult indexed;
    bool ready = false;

    BenchFile() {
        std::string error;
        if (!dir.Create(error)) { std::fprintf(stderr, "%s\n", error.c_str()); return; }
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
        std::fprintf(stderr, "file %s: %lld games\n", path.c_str(),
                     static_cast<long long>(indexed.gameCount));
        ready = true;
    }
};

std::int64_t FileSize(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

void BM_PublishAll(benchmark::State& state) {
    static BenchFile f;
    if (!f.ready) { state.SkipWithError("no file"); return; }
    const std::string book = f.dir.FilePath("BOOK.TXT");
    std::int64_t published = 0;
    std::int64_t errors = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        exporting::PublishAllResult r =
            exporting::PublishAll(book, f.pgnFile, f.indexed.lineEnding, f.index);
        state.PauseTiming();
        bytes += FileSize(book) + FileSize(r.lists.eco) + FileSize(r.lists.players);
        for (const std::string& p : {book, r.lists.eco, r.lists.players}) std::remove(p.c_str());
        state.ResumeTiming();
        if (!r.ok) { state.SkipWithError(r.message.c_str()); return; }
        published = r.published;
        errors = r.scoreErrors;
    }
    // No comma: the script reads the label from the CSV output.
    state.SetLabel(std::to_string(published) + " published; " + std::to_string(errors) +
                   " with score errors");
    state.SetItemsProcessed(state.iterations() * published);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PublishAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
