// Showing a game of an indexed file (ANNOTRIX_BENCH_PGN, plain or compressed) right after the
// index is built, as the program does through the handle it indexed with: the middle, the
// first and the last game, once each (a second showing of a game could find its text still
// decoded).
#include <benchmark/benchmark.h>

#include "bench/bench_pgn_file.h"
#include "pgn/game_loader.h"
#include "pgn/position_store.h"

namespace {

bench::IndexedBenchFile& File() {
    static bench::IndexedBenchFile file;
    return file;
}

void ShowGame(benchmark::State& state, std::int64_t number) {
    bench::IndexedBenchFile& f = File();
    if (!f.ready) {
        state.SkipWithError("no file");
        return;
    }
    position::PositionBuffers buffers;
    pgn::MemoryPositionStore store;
    for (auto _ : state) {
        const pgn::LoadedGame game = pgn::LoadGame(f.pgnFile, f.index, number, buffers, store);
        if (!game.messages.empty() && game.record.GameNumber != number) {
            state.SkipWithError(game.messages.front().c_str());
            return;
        }
        benchmark::DoNotOptimize(game.replay.LastPly);
    }
    state.SetLabel("game " + std::to_string(number));
}

void BM_ShowFirstGame(benchmark::State& state) {
    ShowGame(state, 1);
}
void BM_ShowMiddleGame(benchmark::State& state) {
    ShowGame(state, (File().indexed.gameCount + 1) / 2);
}
void BM_ShowLastGame(benchmark::State& state) {
    ShowGame(state, File().indexed.gameCount);
}
BENCHMARK(BM_ShowMiddleGame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShowFirstGame)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShowLastGame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
