#pragma once
// Splits the lines of one game, as the index delimits it, into its header fields and its
// movetext.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pgn/tag_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/result.h"

namespace pgn {

struct GameText {
    GameHeader header;
    // The movetext lines as read, each followed by CR LF (the text box's line end, whatever
    // the file's own convention).
    std::string movetext;
    // Which of the lines the movetext holds, in order.
    std::vector<std::size_t> movetextLines;
};

// Splits a game's lines as the indexer delimits games (game_split.h). A game that opens with
// a tag line has a header: its tag and escape lines up to the first other line are read as
// tag lines, and the movetext starts after the blank lines that follow (or at once, when
// moves follow the tags directly). A game that opens with any other line is all movetext.
// The movetext ends at a blank line or a tag line that stands outside a brace comment.
GameText SplitGameLines(const std::vector<std::string>& lines);

// The lines of game `number` of `pgnFile` through record `number` of `index` (read in one
// read of the game's span). Fails with the message of the index or the file when they cannot
// be read (the file changed since).
platform::Result<std::vector<std::string>> ReadIndexedGameLines(const platform::ByteFile& pgnFile,
                                                                const platform::RecordFile& index,
                                                                std::int64_t number);

// Game `number` of `pgnFile` through record `number` of `index`, split as above. Fails with the
// message of the index or the file when they cannot be read (the file changed since).
platform::Result<GameText> ReadIndexedGameText(const platform::ByteFile& pgnFile,
                                               const platform::RecordFile& index, std::int64_t number);

}  // namespace pgn
