// Move-generation speed in-process: perft from the starting position and from Kiwipete, and
// the legal-move listing with its text. Nodes per second show as items_per_second.
// The comparison with a reference engine is bench/perft.
#include <benchmark/benchmark.h>

#include "pgn/fen.h"
#include "position/legal_moves.h"
#include "position/perft.h"

namespace {

position::PositionRecord FromFen(const char* fen) {
    return pgn::ReadFen(fen, position::PositionRecord{}).position;
}

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

void RunPerft(benchmark::State& state, const char* fen) {
    const position::PositionRecord start = FromFen(fen);
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        std::uint64_t n = position::Perft(start, depth);
        benchmark::DoNotOptimize(n);
        nodes += n;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(nodes));
}

void BM_PerftStart(benchmark::State& state) { RunPerft(state, kStart); }
void BM_PerftKiwipete(benchmark::State& state) { RunPerft(state, kKiwipete); }
BENCHMARK(BM_PerftStart)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftKiwipete)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ListLegalMovesKiwipete(benchmark::State& state) {
    position::PositionBuffers buffers;
    buffers[1] = FromFen(kKiwipete);
    buffers[2] = buffers[1];
    for (auto _ : state) {
        position::LegalMoveList list = position::ListLegalMoves(buffers);
        benchmark::DoNotOptimize(list.count);
    }
}
BENCHMARK(BM_ListLegalMovesKiwipete);

}  // namespace
