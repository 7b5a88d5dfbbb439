#pragma once
// Splits the lines of one game, as the index delimits it, into its header fields and its
// movetext.
#include <string>
#include <string_view>
#include <vector>

#include "pgn/tag_reader.h"

namespace pgn {

struct GameText {
    GameHeader header;
    // The movetext lines as read, each followed by CR LF (the text box's line end, whatever
    // the file's own convention).
    std::string movetext;
};

// Header lines are read as tag lines until the first blank line (empty or only spaces); the
// non-blank lines after it are the movetext, up to the next blank line.
GameText SplitGameLines(const std::vector<std::string>& lines);

}  // namespace pgn
