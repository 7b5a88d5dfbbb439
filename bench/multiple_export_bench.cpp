// Batch speed of the selection criteria over a whole PGN file: the multiple export by a player
// name, and Find Next by the position after 20 moves of the file's last game of that length. Games per
// second show as items_per_second. The file is ANNOTRIX_BENCH_PGN (bench/multiple_export makes
// a 1 GiB one and times pgn-extract on it in the same run); without it, a few copies of a
// corpus file. The file is indexed once, untimed, as the program does when it opens a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_pgn_file.h"
#include "export/find_game.h"
#include "export/multiple_export.h"
#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "pgn/position_store.h"
#include "platform/ascii_text.h"

namespace {

// The indexed file, and the position after 20 moves of its last game that reaches them.
struct BenchFile : bench::IndexedBenchFile {
    position::PositionRecord reference;

    BenchFile() {
        if (!ready) return;
        // The last game that reaches 20 moves of each side.
        position::PositionBuffers buffers;
        pgn::MemoryPositionStore store;
        for (std::int64_t g = indexed.gameCount; g >= 1; --g) {
            pgn::LoadedGame game = pgn::LoadGame(pgnFile, index, g, buffers, store);
            if (game.replay.LastPly >= 41 && store.ReadPly(41, reference)) break;
        }
        std::fprintf(stderr, "file %s: %lld games; position searched: %s\n", path.c_str(),
                     static_cast<long long>(indexed.gameCount),
                     pgn::PositionToFen(reference, 0).c_str());
    }
};

BenchFile& File() {
    static BenchFile file;
    return file;
}

void BM_ExportMultipleByPlayer(benchmark::State& state) {
    BenchFile& f = File();
    if (!f.ready) { state.SkipWithError("no file"); return; }
    const char* player = std::getenv("ANNOTRIX_BENCH_PLAYER");
    exporting::SelectionCriteria criteria;
    criteria.PlayerOn = true;
    criteria.PlayerName = platform::UpperAscii(player != nullptr ? player : "Carlsen");
    const std::string out = bench::OutputDir(f.dir.Path()) + "/export.pgn";
    exporting::MultipleExportOptions options;
    options.threads = bench::BatchThreadsWanted();
    std::int64_t exported = 0;
    for (auto _ : state) {
        std::remove(out.c_str());
        exporting::MultipleExportResult r = exporting::ExportMultiple(
            out, criteria, f.pgnFile, f.index, options);
        if (!r.ok) { state.SkipWithError(r.message.c_str()); return; }
        exported = r.exported;
    }
    if (!bench::KeepOutput()) std::remove(out.c_str());
    state.SetLabel(std::to_string(exported) + " exported");
    state.SetItemsProcessed(state.iterations() * f.indexed.gameCount);
}
BENCHMARK(BM_ExportMultipleByPlayer)->Unit(benchmark::kMillisecond)->Iterations(1);

// Find Next from game 0 with the criteria, timed, labelled with the game found.
void RunFind(benchmark::State& state, BenchFile& f, const exporting::SelectionCriteria& criteria) {
    exporting::FindOptions options;
    options.threads = bench::BatchThreadsWanted();
    std::int64_t found = 0;
    for (auto _ : state) {
        exporting::FindResult r = exporting::FindNextGame(criteria, f.pgnFile,
                                                          f.index, 0, options);
        found = r.found;
    }
    state.SetLabel("found game " + std::to_string(found));
    state.SetItemsProcessed(state.iterations() * (found > 0 ? found : f.indexed.gameCount));
}

void BM_FindNextByPosition(benchmark::State& state) {
    BenchFile& f = File();
    if (!f.ready) { state.SkipWithError("no file"); return; }
    exporting::SelectionCriteria criteria;
    criteria.PositionOn = true;
    criteria.SearchPosition = f.reference;
    RunFind(state, f, criteria);
}
BENCHMARK(BM_FindNextByPosition)->Unit(benchmark::kMillisecond)->Iterations(1);

// Find Game by a player who plays only in the file's last game (ANNOTRIX_BENCH_FIND_PLAYER,
// default Deep Blue): the search reads every game's header.
void BM_FindNextByPlayer(benchmark::State& state) {
    BenchFile& f = File();
    if (!f.ready) { state.SkipWithError("no file"); return; }
    const char* player = std::getenv("ANNOTRIX_BENCH_FIND_PLAYER");
    exporting::SelectionCriteria criteria;
    criteria.PlayerOn = true;
    criteria.PlayerName = platform::UpperAscii(player != nullptr ? player : "Deep Blue");
    RunFind(state, f, criteria);
}
BENCHMARK(BM_FindNextByPlayer)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
