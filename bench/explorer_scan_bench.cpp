// The explorer's reads of the file itself, each beside the index build in the same run (the
// same reading and replay of every game on every core): the scan for a position past the
// index's depth, and finding the games that meet the Find criteria (a header criterion, and a
// position criterion, which replays every game). Then one table of the explorer's panel as it
// is shown at each step: the index's query with a page of 200 game rows read from the file.
// The file is ANNOTRIX_BENCH_PGN or ten copies of a corpus file (bench_pgn_file.h).
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/bench_pgn_file.h"
#include "bench/explorer_index_file.h"
#include "export/opening_index_build.h"
#include "export/opening_scan.h"
#include "pgn/fen.h"
#include "pgn/game_text.h"
#include "position/position_key.h"

namespace {

bench::IndexedBenchFile& File() {
    static bench::IndexedBenchFile file;
    return file;
}

exporting::OpeningBuildOptions Options() {
    exporting::OpeningBuildOptions options;
    options.threads = bench::BatchThreadsWanted();
    return options;
}

position::PositionRecord PositionOf(const char* fen) { return pgn::ReadStartFen(fen).position; }

void BM_ExplorerBuildForReference(benchmark::State& state) {
    bench::IndexedBenchFile& f = File();
    platform::FileStamp stamp;
    if (!f.ready || !f.pgnFile.Stamp(stamp)) return state.SkipWithError("no file");
    const std::string path = f.dir.FilePath("explorer.idx");
    for (auto _ : state) benchmark::DoNotOptimize(bench::BuildExplorerIndexInto(f, stamp, path));
    state.counters["games"] = static_cast<double>(f.index.RecordCount());
}
BENCHMARK(BM_ExplorerBuildForReference)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExplorerScanAbsentPosition(benchmark::State& state) {
    bench::IndexedBenchFile& f = File();
    if (!f.ready) return state.SkipWithError("no file");
    const position::PositionKey key =
        position::KeyOfPosition(PositionOf("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    for (auto _ : state) {
        auto games = exporting::ScanGamesForPosition(f.pgnFile, f.index, key, Options());
        benchmark::DoNotOptimize(games.value.data());
    }
}
BENCHMARK(BM_ExplorerScanAbsentPosition)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void Match(benchmark::State& state, const exporting::SelectionCriteria& criteria) {
    bench::IndexedBenchFile& f = File();
    if (!f.ready) return state.SkipWithError("no file");
    std::int64_t matching = 0;
    for (auto _ : state) {
        auto matches = exporting::MatchGamesToCriteria(f.pgnFile, f.index, criteria, Options());
        matching = 0;
        for (bool m : matches.value) matching += m;
    }
    state.counters["matching"] = static_cast<double>(matching);
}

void BM_ExplorerFilterByResult(benchmark::State& state) {
    exporting::SelectionCriteria criteria;
    criteria.ResultOn = true;
    criteria.Result = exporting::ResultChoice::WhiteWins;
    Match(state, criteria);
}
BENCHMARK(BM_ExplorerFilterByResult)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExplorerFilterByPosition(benchmark::State& state) {
    exporting::SelectionCriteria criteria;
    criteria.PositionOn = true;
    criteria.SearchPosition =
        PositionOf("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    Match(state, criteria);
}
BENCHMARK(BM_ExplorerFilterByPosition)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What the panel reads at each step besides the query: the rows of a page of 200 games.
void BM_ExplorerGamesPage(benchmark::State& state) {
    bench::IndexedBenchFile& f = File();
    if (!f.ready) return state.SkipWithError("no file");
    const std::int64_t games = f.index.RecordCount();
    std::int64_t first = 1;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            auto text = pgn::ReadIndexedGameText(f.pgnFile, f.index, 1 + (first + i * 97) % games);
            benchmark::DoNotOptimize(text.value.header.White.data());
        }
        first += 7919;
    }
}
BENCHMARK(BM_ExplorerGamesPage)->Unit(benchmark::kMillisecond);

}  // namespace
