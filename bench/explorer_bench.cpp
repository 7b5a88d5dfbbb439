// The opening explorer's index: building it from an indexed file on every core, opening it
// (checked whole), and queries for a position with many games, one with few and one with none.
// The file is ANNOTRIX_BENCH_PGN or ten copies of a corpus file (bench_pgn_file.h).
#include <benchmark/benchmark.h>

#include "bench/bench_pgn_file.h"
#include "bench/explorer_index_file.h"
#include "export/opening_cache.h"
#include "pgn/fen.h"
#include "position/position_key.h"

namespace {

// Members are destroyed in reverse order, so the index goes before the file whose temporary
// directory holds explorer.idx.
struct BuiltIndex {
    bench::IndexedBenchFile file;
    platform::FileStamp stamp;
    std::string path;
    std::int64_t bytes = 0;
    exporting::OpeningIndex index;
    bool ready = false;

    BuiltIndex() {
        // The stamp filled in by this test is the one the build takes; if either step fails, ready
        // stays false and the benchmarks skip.
        if (!file.ready || !file.pgnFile.Stamp(stamp)) return;
        path = file.dir.FilePath("explorer.idx");
        bytes = bench::BuildExplorerIndexInto(file, stamp, path);
        // A failed build returns -1, so Open is tried only on an index that was committed.
        ready = bytes > 0 && index.Open(path, file.pgnFile, file.index).ok;
    }
};

// The first benchmark to call this pays for the build, before its timed loop; later ones share the
// result. A failed build is not retried.
BuiltIndex& Built() {
    static BuiltIndex built;
    return built;
}

position::PositionKey KeyOf(const char* fen) {
    return position::KeyOfPosition(pgn::ReadStartFen(fen).position);
}

void BM_ExplorerBuild(benchmark::State& state) {
    BuiltIndex& b = Built();
    if (!b.ready) return state.SkipWithError("no index");
    // A second path leaves explorer.idx alone, which the shared index was opened from and
    // BM_ExplorerOpenChecked opens again.
    const std::string again = b.file.dir.FilePath("explorer-again.idx");
    for (auto _ : state) benchmark::DoNotOptimize(bench::BuildExplorerIndexInto(b.file, b.stamp, again));
    // The counters describe the shared index, not the copy just timed. An index of 30 MB for a PGN
    // file of 120 MB shows index/pgn as 0.25.
    state.counters["games"] = static_cast<double>(b.index.GameCount());
    state.counters["positions"] = static_cast<double>(b.index.PositionCount());
    state.counters["index/pgn"] =
        static_cast<double>(b.bytes) / static_cast<double>(b.file.pgnFile.Size());
}
// Real time, because the main thread's CPU time would miss work done on other threads.
BENCHMARK(BM_ExplorerBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExplorerOpenChecked(benchmark::State& state) {
    BuiltIndex& b = Built();
    if (!b.ready) return state.SkipWithError("no index");
    for (auto _ : state) {
        // A new object each pass, so its destruction is timed along with Open.
        exporting::OpeningIndex index;
        benchmark::DoNotOptimize(index.Open(b.path, b.file.pgnFile, b.file.index).ok);
    }
}
BENCHMARK(BM_ExplorerOpenChecked)->Unit(benchmark::kMillisecond);

// The key is made before timing starts. The games counter is the last pass's count, not a sum over
// passes.
void Query(benchmark::State& state, const char* fen, const exporting::GameFilter& filter = {}) {
    BuiltIndex& b = Built();
    if (!b.ready) return state.SkipWithError("no index");
    const position::PositionKey key = KeyOf(fen);
    std::int64_t games = 0;
    for (auto _ : state) {
        auto answer = b.index.Query(key, 0, 100, filter);
        games = answer.value.gameCount;
        benchmark::DoNotOptimize(answer.value.moves.data());
    }
    state.counters["games"] = static_cast<double>(games);
}

void BM_ExplorerQueryStart(benchmark::State& state) {
    Query(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}
BENCHMARK(BM_ExplorerQueryStart)->Unit(benchmark::kMillisecond);

// With the Find criteria applied (here every other game meets them): every game's facts are
// read to count it.
void BM_ExplorerQueryStartFiltered(benchmark::State& state) {
    Query(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
          [](std::int64_t game) { return game % 2 == 0; });
}
BENCHMARK(BM_ExplorerQueryStartFiltered)->Unit(benchmark::kMillisecond);

// White is to move at move 6, ten half-moves into the game.
void BM_ExplorerQuerySicilianNajdorf(benchmark::State& state) {
    Query(state, "rnbqkb1r/1p2pppp/p2p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq - 0 6");
}
BENCHMARK(BM_ExplorerQuerySicilianNajdorf)->Unit(benchmark::kMillisecond);

void BM_ExplorerQueryAbsent(benchmark::State& state) {
    Query(state, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}
BENCHMARK(BM_ExplorerQueryAbsent)->Unit(benchmark::kMillisecond);

}  // namespace
