// The game model: any text as the lines of one game. Unedited, it is written as exactly the
// bytes it was read from (but for a byte-order mark at the very start, which stays with the
// file); an edited tag is read back from what is written, and the other lines stay as they were.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pgn/game_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    pgn::GameModel game = pgn::GameModel::FromText(text);

    std::string_view expected = text;
    if (expected.starts_with("\xEF\xBB\xBF")) expected.remove_prefix(3);
    FUZZ_CHECK(!game.Edited());
    FUZZ_CHECK(game.GameText("\r\n") == expected);
    // The text the moves box holds, given back unchanged, is no edit.
    FUZZ_CHECK(!game.SetMovetext(game.Movetext()));
    FUZZ_CHECK(game.GameText("\n") == expected);

    // An edited tag is read back from the written game; what the user did not touch stays.
    if (game.SetTag("Annotator", "fuzz \"quoted\" \\ value")) {
        const pgn::GameModel reread = pgn::GameModel::FromText(game.GameText("\n"));
        bool found = false;
        for (const pgn::TagPair& tag : reread.Header().FileTags) {
            if (tag.Name == "Annotator" && tag.Value == "fuzz \"quoted\" \\ value") found = true;
        }
        FUZZ_CHECK(found || game.HeaderLines().empty());
        FUZZ_CHECK(reread.Movetext() == game.Movetext());
    }
    return 0;
}
