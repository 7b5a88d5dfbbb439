#pragma once
// The indexer's pass over a PGN file: line ends and the lines that can end a game are found
// 64 bytes at a time through bit masks, so most lines cost no work of their own. Only a line
// that can change where a game ends (see GameSplitter::Wants) is looked at, and only as far
// as its first bytes decide what it is.
#include <cstdint>
#include <functional>
#include <string>

#include "pgn/game_split.h"
#include "pgn/line_reader.h"
#include "platform/byte_file.h"

namespace pgn {

struct IndexScanResult {
    bool ok = false;       // false: a read failed, or `gameDone` asked to stop (error says why)
    bool stopped = false;  // `bytesRead` asked to stop
    std::string error;
    PgnLineEnding firstLineEnd = kLineEndingNone;  // the kind of the first line end found
};

struct IndexScanCalls {
    // A game is complete; returning false ends the scan as a failure (with its message).
    std::function<bool(const SplitGame&, std::string& error)> gameDone;
    // Called after each read; returning false stops the scan.
    std::function<bool(std::int64_t bytesRead)> bytesRead;
};

// Which compares the scan uses: the widest the processor has (64-byte ones into mask
// registers), 32-byte ones, or those every x86-64 processor has. A kind the processor lacks
// falls back to the next narrower; the results are the same (tests compare them).
enum class ScanInstructions { Widest, Wide, Portable };

// Feeds every line of `file` into `splitter`, reading the file from its start in pieces of
// `bufferSize` bytes, a plain file a few pieces ahead of the scan on a thread of its own
// (platform::ReadAhead). The bytes held grow past a piece only for a line whose opening
// bytes do not fit in it.
IndexScanResult ScanFileIntoGames(const platform::ByteFile& file, std::size_t bufferSize,
                                  GameSplitter& splitter, const IndexScanCalls& calls,
                                  ScanInstructions instructions = ScanInstructions::Widest);

}  // namespace pgn
