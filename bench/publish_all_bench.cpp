// Publish All over a whole PGN file: every game replayed and written as text with its diagrams,
// and the two list files. Games per second show as items_per_second, the bytes written as
// bytes_per_second. The file is ANNOTRIX_BENCH_PGN (bench/publish_all makes a 1 GiB one and
// measures the peak RSS of the run); without it, ten copies of a corpus file. The file is
// indexed once, untimed, as the program does when it opens a file. The published files go to
// a private temporary directory and are removed after each run.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <string>

#include "bench/bench_pgn_file.h"
#include "export/publish_all.h"
#include "platform/file_status.h"

namespace {

struct BenchFile : bench::IndexedBenchFile {
    BenchFile() {
        if (ready) {
            std::fprintf(stderr, "file %s: %lld games\n", path.c_str(),
                         static_cast<long long>(indexed.gameCount));
        }
    }
};

std::int64_t FileSize(const std::string& path) { return platform::StatusOf(path).size; }

void BM_PublishAll(benchmark::State& state) {
    static BenchFile f;
    if (!f.ready) { state.SkipWithError("no file"); return; }
    const std::string book = bench::OutputDir(f.dir.Path()) + "/BOOK.TXT";
    std::int64_t published = 0;
    std::int64_t errors = 0;
    std::int64_t bytes = 0;
    exporting::PublishAllOptions options;
    options.threads = bench::BatchThreadsWanted();
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(book.c_str());
        state.ResumeTiming();
        exporting::PublishAllResult r =
            exporting::PublishAll(book, f.pgnFile, f.index, options);
        state.PauseTiming();
        bytes += FileSize(book) + FileSize(r.lists.eco) + FileSize(r.lists.players);
        if (!bench::KeepOutput())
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
