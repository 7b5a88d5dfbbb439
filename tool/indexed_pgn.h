#pragma once
// A PGN file indexed as the program does, for the subcommands that read its games. The index
// lies in a private temporary directory that is removed with it; the commands may put their
// own scratch files there too.
#include <cstdint>
#include <string>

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
