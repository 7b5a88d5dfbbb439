#include "pgn/game_text.h"

#include <vector>

#include "pgn/game_index.h"
#include "pgn/game_split.h"

namespace pgn {

GameText SplitGameLines(const std::vector<std::string>& lines) {
    GameText game;
    const std::size_t n = lines.size();
    // A line inside a brace comment is movetext, whatever it holds.
    const std::vector<LineKind> kinds = ClassifyGameLines(lines);
    auto appendMove = [&](std::size_t index) {
        game.movetext += lines[index];
        game.movetext += "\r\n";
        game.movetextLines.push_back(index);
    };
    // Escape lines at the start go with whatever follows them.
    std::size_t first = 0;
    while (first < n && kinds[first] == LineKind::Escape) ++first;
    std::size_t i = 0;
    if (first == n || kinds[first] != LineKind::Other) {
        // The header runs to a blank line, or to movetext that follows the tags directly.
        for (; i < n && (kinds[i] == LineKind::Tag || kinds[i] == LineKind::Escape); ++i) {
            ApplyTagLine(game.header, lines[i]);
        }
        // The blank lines between the header and the movetext count as one; escape lines
        // among them stay with the movetext.
        std::size_t moves = i;
        while (moves < n && (kinds[moves] == LineKind::Blank || kinds[moves] == LineKind::Escape)) ++moves;
        if (moves == n || kinds[moves] == LineKind::Tag) return game;
        for (; i < moves; ++i) {
            if (kinds[i] != LineKind::Blank) appendMove(i);
        }
    }
    // The movetext runs to a blank line or a tag line, either of which ends the game.
    for (; i < n && kinds[i] != LineKind::Blank && kinds[i] != LineKind::Tag; ++i) appendMove(i);
    return game;
}

platform::Result<std::vector<std::string>> ReadIndexedGameLines(const platform::ByteFile& pgnFile,
                                                                const platform::RecordFile& index,
                                                                std::int64_t number) {
    GameIndexRecord record;
    std::vector<std::string> lines;
    std::string error;
    if (!ReadGameIndexRecord(index, number, record, error) ||
        !ReadGameLines(pgnFile, record, lines, error, nullptr, 0, nullptr,
                       GameSpanBytes(pgnFile, index, record))) {
        return platform::Failure{error};
    }
    return lines;
}

platform::Result<GameText> ReadIndexedGameText(const platform::ByteFile& pgnFile,
                                               const platform::RecordFile& index, std::int64_t number) {
    platform::Result<std::vector<std::string>> lines = ReadIndexedGameLines(pgnFile, index, number);
    if (!lines.ok) return platform::Failure{lines.message};
    return SplitGameLines(lines.value);
}

}  // namespace pgn
