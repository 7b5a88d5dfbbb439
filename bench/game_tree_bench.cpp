// Reading the tree of a huge annotated game against replaying its main line, in one run: a
// game of 5,000 half-moves with two variations after every move (10,000 in all, one of them
// nested) and a 10 MB comment. BM_ReplayMainLine replays the same text into an in-memory
// store, as loading a game does; BM_ReadGameTree reads every line; BM_PositionAfterLastMove
// makes the position of the last main-line move again from the start, which a click on it
// costs. The tree's size shows as the counter tree_bytes (its moves and lines, SAN strings
// and the lists of comments included). Goal: the tree read at most 3x the main-line replay
// (it plays four times as many moves), and the tree smaller per move than a stored position
// (position::kPositionRecordSize, 236 bytes).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pgn/game_tree.h"
#include "pgn/position_store.h"
#include "pgn/replay.h"
#include "position/legal_moves.h"

namespace {

// The knights go out and back: 1. Nf3 Nf6 2. Ng1 Ng8 ..., each move followed by two
// variations that play the other knight instead (the second one with a reply inside).
std::string HugeGame() {
    static const char* const kMain[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    static const char* const kOther[4] = {"Nc3", "Nc6", "Nc3", "Nc6"};
    std::string text;
    for (int ply = 0; ply < 5000; ++ply) {
        const int move = ply / 2 + 1;
        const std::string number = std::to_string(move) + (ply % 2 == 0 ? ". " : "... ");
        text += number + kMain[ply % 4] + " ";
        text += "(" + number + kOther[ply % 4] + ") ";
        text += "(" + number + kOther[ply % 4] + (ply % 2 == 0 ? " Nc6" : " Nc3") + ") ";
        if (ply == 2500) text += "{" + std::string(10 << 20, 'c') + "} ";
        if (ply % 8 == 7) text += "\r\n";
    }
    return text + "*\r\n";
}

const std::string& Text() {
    static const std::string text = HugeGame();
    return text;
}

position::PositionRecord Start() {
    position::PositionBuffers buffers;
    position::SetInitialPosition(buffers);
    return buffers[1];
}

void BM_ReplayMainLine(benchmark::State& state) {
    const position::PositionRecord start = Start();
    for (auto _ : state) {
        position::PositionBuffers buffers;
        buffers[1] = start;
        pgn::MemoryPositionStore store;
        benchmark::DoNotOptimize(pgn::ReplayMovetext(Text(), buffers, store).LastPly);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ReplayMainLine)->Unit(benchmark::kMillisecond);

void BM_ReadGameTree(benchmark::State& state) {
    const position::PositionRecord start = Start();
    std::size_t bytes = 0, moves = 0;
    for (auto _ : state) {
        const pgn::GameTree tree = pgn::ReadGameTree(Text(), start);
        moves = tree.Moves().size();
        bytes = moves * sizeof(pgn::TreeMove) + tree.Lines().size() * sizeof(pgn::TreeLine);
        for (const pgn::TreeMove& m : tree.Moves()) {
            if (m.san.capacity() > 15) bytes += m.san.capacity();
            bytes += m.comments.capacity() * sizeof(std::size_t);
        }
        for (const pgn::TreeLine& l : tree.Lines())
            bytes += l.comments.capacity() * sizeof(std::size_t);
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["tree_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ReadGameTree)->Unit(benchmark::kMillisecond);

void BM_PositionAfterLastMove(benchmark::State& state) {
    const pgn::GameTree tree = pgn::ReadGameTree(Text(), Start());
    const int last = tree.MainLineMove(5001);
    for (auto _ : state) benchmark::DoNotOptimize(tree.PositionAfter(last));
}
BENCHMARK(BM_PositionAfterLastMove)->Unit(benchmark::kMicrosecond);

// Many variations on one move, as a hostile file has them: "1. e4 (1. d4) (1. c4) ... e5 *"
// with state.range(0) variations. Each costs the same however many came before it, so the
// time grows with their number (the complexity reported is O(N)); 200,000 of them (1.6 MB)
// are read in well under a second.
void BM_ReadManyVariations(benchmark::State& state) {
    static const char* const kOther[] = {"d4", "c4", "Nf3", "g3", "b3", "f4", "Nc3", "e3"};
    const auto count = static_cast<int>(state.range(0));
    std::string text = "1. e4 ";
    for (int v = 0; v < count; ++v) text += std::string("(1. ") + kOther[v % 8] + ") ";
    text += "e5 *";
    const position::PositionRecord start = Start();
    for (auto _ : state) {
        const pgn::GameTree tree = pgn::ReadGameTree(text, start);
        benchmark::DoNotOptimize(tree.Lines().size());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ReadManyVariations)
    ->RangeMultiplier(4)
    ->Range(12500, 800000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
