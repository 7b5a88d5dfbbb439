#pragma once
// The two list files that Publish All writes beside the publishing file: the ECO list (.OPX),
// one line per game, and the player list (.PLX), two lines per game, each line ending in the
// game number as the published files write it (" 7 ") and CR LF.
#include <cstdint>
#include <string>

#include "pgn/tag_reader.h"

namespace exporting {

struct ListFileNames {
    std::string players;  // the player list, extension ".PLX"
    std::string eco;      // the ECO list, extension ".OPX"
};

// The list files named after the publishing file: its file name's extension (from the last
// "." of the name after the last "/") replaced by ".PLX" and ".OPX", or those appended to a
// name without one. Both lie in the publishing file's directory.
ListFileNames ListFileNamesFor(const std::string& publishFile);

// Appends the game's ECO line: the ECO text, a blank, the game number, CR LF.
void AppendEcoListLine(std::string& out, const pgn::GameHeader& header, std::int64_t gameNumber);

// Appends the game's two player lines: White, a blank, the game number, CR LF; then Black
// the same way.
void AppendPlayerListLines(std::string& out, const pgn::GameHeader& header, std::int64_t gameNumber);

}  // namespace exporting
