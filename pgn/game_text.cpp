#include "pgn/game_text.h"

#include "pgn/game_split.h"
#include "pgn/line_reader.h"

namespace pgn {

GameText SplitGameLines(const std::vector<std::string>& lines) {
    GameText game;
    const std::size_t n = lines.size();
    auto appendMove = [&](const std::string& line) {
        game.movetext += line;
        game.movetext += "\r\n";
    };
    // Escape lines at the start go with whatever follows them.
    std::size_t first = 0;
    while (first < n && ClassifyLine(lines[first]) == LineKind::Escape) ++first;
    std::size_t i = 0;
    if (first == n || ClassifyLine(lines[first]) != LineKind::Other) {
        for (; i < n && !IsBlankLine(lines[i]); ++i) ApplyTagLine(game.header, lines[i]);
        // The blank lines between the header and the movetext count as one; escape lines
        // among them stay with the movetext.
        std::size_t moves = i;
        while (moves < n && (IsBlankLine(lines[moves]) || ClassifyLine(lines[moves]) == LineKind::Escape)) {
            ++moves;
        }
        if (moves == n || ClassifyLine(lines[moves]) == LineKind::Tag) return game;
        for (; i < moves; ++i) {
            if (!IsBlankLine(lines[i])) appendMove(lines[i]);
        }
    }
    // The movetext runs to a blank line or a tag line, either of which ends the game.
    for (; i < n; ++i) {
        LineKind kind = ClassifyLine(lines[i]);
        if (kind == LineKind::Blank || kind == LineKind::Tag) break;
        appendMove(lines[i]);
    }
    return game;
}

}  // namespace pgn
