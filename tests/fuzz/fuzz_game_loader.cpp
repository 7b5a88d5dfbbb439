// The game loader: any text as the lines of one game (header, FEN start position, movetext),
// loaded into a position store held in memory.
#include <cstdint>

#include "fuzz_support.h"
#include "pgn/game_loader.h"
#include "pgn/position_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = fuzz::SplitLines(fuzz::AsText(data, size));
    position::PositionBuffers buffers;
    pgn::MemoryPositionStore store;
    pgn::LoadedGame game = pgn::LoadGameFromLines(lines, buffers, store);

    FUZZ_CHECK(game.ok);
    FUZZ_CHECK(game.replay.LastPly >= 1);
    if (game.fenError) {
        FUZZ_CHECK(game.header.SetupGame);
        FUZZ_CHECK(game.replay.LastPly == 1);
        FUZZ_CHECK(!game.messages.empty());
    } else if (game.variantNotPlayed) {
        // A game of a variant that is not played: its start position alone, and why.
        FUZZ_CHECK(game.replay.LastPly == 1);
        FUZZ_CHECK(!game.messages.empty());
    } else {
        // The replay's messages, and after them, for a comment left open, that it is.
        std::vector<std::string> expected = game.replay.messages;
        if (game.messages.size() == expected.size() + 1) expected.emplace_back(pgn::kCommentNotClosedMessage);
        FUZZ_CHECK(game.messages == expected);
    }
    // Buffers 1 and 2 hold the last position stored, and nothing lies beyond it.
    position::PositionRecord last;
    FUZZ_CHECK(store.ReadPly(game.replay.LastPly, last));
    FUZZ_CHECK(position::EncodePositionRecord(last) == position::EncodePositionRecord(buffers[1]));
    FUZZ_CHECK(position::EncodePositionRecord(buffers[1]) == position::EncodePositionRecord(buffers[2]));
    FUZZ_CHECK(!store.ReadPly(game.replay.LastPly + 1, last));
    // The moves box shows the movetext lines, each ended by CR LF.
    FUZZ_CHECK(game.movetext.empty() || game.movetext.ends_with("\r\n"));
    return 0;
}
