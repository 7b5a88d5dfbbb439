// The game model: any text as the lines of one game. Unedited, it is written as exactly the
// bytes it was read from (but for a byte-order mark at the very start, which stays with the
// file); an edited tag is read back from what is written, and the other lines stay as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pgn/game_model.h"

namespace {

// The lines of `text` and the line end that closed each, as the file reader hands them over.
void SplitWithEnds(std::string_view text, std::vector<std::string>& lines,
                   std::vector<pgn::PgnLineEnding>& endings) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        pgn::PgnLineEnding ending = c == '\n' ? pgn::kLineEndingLf : pgn::kLineEndingCr;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ending = pgn::kLineEndingCrLf;
            ++i;
        }
        lines.push_back(line);
        endings.push_back(ending);
        line.clear();
    }
    if (!line.empty()) {
        lines.push_back(line);
        endings.push_back(pgn::kLineEndingNone);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::AsText(data, size);
    std::vector<std::string> lines;
    std::vector<pgn::PgnLineEnding> endings;
    SplitWithEnds(text, lines, endings);
    pgn::GameModel game = pgn::GameModel::FromFileLines(lines, endings);

    std::string_view expected = text;
    if (!lines.empty() && expected.starts_with("\xEF\xBB\xBF")) expected.remove_prefix(3);
    FUZZ_CHECK(!game.Edited());
    FUZZ_CHECK(game.GameText("\r\n") == expected);
    // The text the moves box holds, given back unchanged, is no edit.
    FUZZ_CHECK(!game.SetMovetext(game.Movetext()));
    FUZZ_CHECK(game.GameText("\n") == expected);

    // An edited tag is read back from the written game; what the user did not touch stays.
    if (game.SetTag("Annotator", "fuzz \"quoted\" \\ value")) {
        const std::string written = game.GameText("\n");
        std::vector<std::string> again;
        std::vector<pgn::PgnLineEnding> againEnds;
        SplitWithEnds(written, again, againEnds);
        const pgn::GameModel reread = pgn::GameModel::FromFileLines(again, againEnds);
        bool found = false;
        for (const pgn::TagPair& tag : reread.Header().FileTags) {
            if (tag.Name == "Annotator" && tag.Value == "fuzz \"quoted\" \\ value") found = true;
        }
        FUZZ_CHECK(found || game.HeaderLines().empty());
        FUZZ_CHECK(reread.Movetext() == game.Movetext());
    }
    return 0;
}
