// The FEN reader: any text as the FEN tag's value, read over an empty and a full board.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pgn/fen.h"
#include "pgn/game_loader.h"
#include "position/position_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);

    position::PositionRecord initial;
    position::WriteInitialPosition(initial);
    for (const position::PositionRecord& before : {pgn::EmptyBoard(), initial}) {
        pgn::FenReadResult r = pgn::ReadFen(text, before);
        FUZZ_CHECK(r.squaresDescribed >= 0 && r.squaresDescribed <= 64);
        FUZZ_CHECK(r.ok == r.message.empty());
        FUZZ_CHECK(r.whiteKings >= 0 && r.blackKings >= 0);
        // The board read, as far as it got, is written out as FEN and reads back the same.
        const std::string placement = pgn::PositionToFen(r.position, 0);
        pgn::FenReadResult back = pgn::ReadFen(placement + " w - - 0 1", pgn::EmptyBoard());
        FUZZ_CHECK(back.ok);
        FUZZ_CHECK(back.squaresDescribed == 64);
        FUZZ_CHECK(pgn::PositionToFen(back.position, 0) == placement);
        (void)pgn::PositionToFen(r.position, 1);
    }
    return 0;
}
