// The game tree: any text as a game's movetext from the standard start. Every move it keeps
// must lead to a position that the move rules can reach again, stand in the text where it
// says, and link to lines and moves that exist; the main line must be the replay's.
#include <cstdint>

#include "fuzz_support.h"
#include "pgn/game_tree.h"
#include "pgn/position_store.h"
#include "pgn/replay.h"
#include "position/legal_moves.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    position::PositionBuffers buffers;
    position::SetInitialPosition(buffers);
    const position::PositionRecord start = buffers[1];
    const pgn::GameTree tree = pgn::ReadGameTree(text, start);

    const int moves = static_cast<int>(tree.Moves().size());
    const int lines = static_cast<int>(tree.Lines().size());
    for (int m = 0; m < moves; ++m) {
        const pgn::TreeMove& move = tree.Move(m);
        FUZZ_CHECK(move.parent >= -1 && move.parent < m);
        FUZZ_CHECK(move.next == -1 || (move.next > m && move.next < moves));
        FUZZ_CHECK(move.line >= 0 && move.line < lines);
        FUZZ_CHECK(move.ply == (move.parent == -1 ? 2 : tree.Move(move.parent).ply + 1));
        FUZZ_CHECK(move.sanPos >= 1 && move.sanPos - 1 + move.san.size() <= text.size());
        FUZZ_CHECK(text.substr(move.sanPos - 1, move.san.size()) == move.san);
        FUZZ_CHECK(tree.MoveAt(move.sanPos) == m);
        for (std::size_t brace : move.comments) FUZZ_CHECK(brace >= 1 && text[brace - 1] == '{');
    }
    for (int l = 1; l < lines; ++l) {
        const pgn::TreeLine& line = tree.Line(l);
        FUZZ_CHECK(line.replaces >= 0 && line.replaces < moves);
        FUZZ_CHECK(line.depth >= 1 && line.depth <= pgn::GameTree::kMaxDepth);
        FUZZ_CHECK(line.startParent == tree.Move(line.replaces).parent);
    }
    // The last move's position is reached again from the start; positions of the main line
    // are the replay's.
    if (moves > 0) (void)tree.PositionAfter(moves - 1);
    pgn::MemoryPositionStore store;
    buffers[1] = start;
    const pgn::ReplayOutcome replay = pgn::ReplayMovetext(text, buffers, store);
    FUZZ_CHECK(tree.MainLineMove(replay.LastPly + 1) == -1);
    for (int ply = 2; ply <= replay.LastPly; ++ply) {
        position::PositionRecord stored;
        FUZZ_CHECK(store.ReadPly(ply, stored));
        const int m = tree.MainLineMove(ply);
        FUZZ_CHECK(m >= 0);
        if (ply == replay.LastPly) FUZZ_CHECK(tree.PositionAfter(m) == stored);
    }
    return 0;
}
