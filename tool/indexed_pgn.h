#pragma once
// A PGN file indexed as the program does, for the subcommands that read its games. The index
// lies in a private temporary directory that is removed with it; the commands may put their
// own scratch files there too.
#include <cstdint>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/temp_dir.h"

struct IndexedPgn {
    platform::TempDir tempDir;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexResult indexed;
};

// Reads a game number (1 or more, decimal digits only).
bool ParseGameNumber(const std::string& text, std::int64_t& number);

// Makes the temporary directory and indexes the file at `path` into `out`. On failure says why
// on stderr and returns false.
bool IndexPgnForTool(const std::string& path, IndexedPgn& out);

// The games a subcommand of the form NAME FILE [GAME] reads: the file indexed, and the numbers
// of the first and last game to read (all, or only GAME).
struct ToolGames {
    IndexedPgn file;
    std::int64_t first = 1;
    std::int64_t last = 0;
};

// Reads FILE [GAME] from `args` and opens them into `out`. Returns 0 when ready; otherwise says
// why on stderr (the usage line `usage` for wrong arguments) and returns the exit code.
int OpenToolGames(const std::vector<std::string>& args, const char* usage, ToolGames& out);
