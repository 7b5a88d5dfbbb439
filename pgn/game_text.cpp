#include "pgn/game_text.h"

#include "pgn/line_reader.h"

namespace pgn {

GameText SplitGameLines(const std::vector<std::string>& lines) {
    GameText game;
    bool inMovetext = false;
    for (const std::string& line : lines) {
        bool blank = IsBlankLine(line);
        if (!inMovetext) {
            if (blank) inMovetext = true;
            else ApplyTagLine(game.header, line);
        } else {
            if (blank) break;
            game.movetext += line;
            game.movetext += "\r\n";
        }
    }
    return game;
}

}  // namespace pgn
