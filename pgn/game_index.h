#pragma once
// The game index: one pass over a PGN file that records where each game starts and how many
// lines it has, so any game is later reached with one seek.
//
// Where one game ends and the next begins is decided line by line by the GameSplitter
// (game_split.h): blank lines, tag lines and escape lines; no other PGN syntax is read.
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pgn/index_scan.h"
#include "pgn/line_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/result.h"

namespace pgn {

// One record of the index file; record k describes game k.
struct GameIndexRecord {
    std::int32_t GameNumber = 0;  // 1-based ordinal of the game, equal to its record number
    std::int64_t FirstByte = 1;   // 1-based position of the first character of its first line
    std::int32_t LineCount = 0;   // header lines, the blank line after them, movetext lines
    bool operator==(const GameIndexRecord&) const = default;
};

// On disk: GameNumber (4 bytes), FirstByte (8), LineCount (4), little-endian, no gaps.
constexpr int kGameIndexRecordSize = 16;
static_assert(sizeof(std::int32_t) + sizeof(std::int64_t) + sizeof(std::int32_t) ==
                  kGameIndexRecordSize,
              "the index record is three fields without gaps");

void EncodeGameIndexRecord(const GameIndexRecord& record,
                           std::span<std::uint8_t, kGameIndexRecordSize> out);
GameIndexRecord DecodeGameIndexRecord(std::span<const std::uint8_t, kGameIndexRecordSize> in);

// Reads record `number` (1-based) of an open index file.
platform::Result<GameIndexRecord> ReadGameIndexRecord(const platform::RecordFile& index,
                                                      std::int64_t number);

struct IndexProgress {
    std::int64_t gamesFound = 0;
    std::int64_t bytesRead = 0;
    std::int64_t totalBytes = 0;
};
// Called while indexing; returning false stops it (the games found so far stay indexed).
using IndexProgressFn = std::function<bool(const IndexProgress&)>;

struct IndexOptions {
    PgnLineEnding previousLineEnding = kLineEndingNone;  // kept when the file has no line end
    IndexProgressFn progress;                            // may be empty
    std::chrono::milliseconds progressInterval{100};     // least time between two calls
    std::size_t bufferSize = PgnLineReader::kDefaultBufferSize;
    // The pieces a plain file is read in when several threads read and scan it at once.
    std::size_t pieceSize = platform::kTextPieceSize;
    bool widestInstructions = true;  // false: the portable scan (tests compare the kinds)
    bool upTo32Bytes = false;        // with the widest: 32-byte compares where 64-byte ones exist
};

struct IndexResult {
    bool ok = false;        // false: nothing usable, `message` says why
    std::string message;    // the failure, or how far a stopped indexing got
    // To be told once even when all went well: where damaged compressed data cut the text
    // short (naming the game reading stopped in), or why reading a game may be slow.
    std::string notice;
    bool stopped = false;   // the progress callback asked to stop
    std::int64_t gameCount = 0;
    PgnLineEnding lineEnding = kLineEndingNone;
    platform::FileStamp stamp;         // the PGN file's size and time when indexed
    GameIndexRecord currentGameRecord;  // the record built last (GameNumber = games found)
};

// Opens `pgnPath` into `pgnFile` (closing what it held), notes the kind of its first line end
// (which later decides how a revision writes lines), and writes one record per game into a fresh index file `indexPath`, left open in `index`.
IndexResult IndexPgnFile(const std::string& pgnPath, platform::ByteFile& pgnFile,
                         const std::string& indexPath, platform::RecordFile& index,
                         const IndexOptions& options = {});

// Reads the `LineCount` lines of the game described by `record` (without line ends).
// Fails, instead of returning other text, when the file no longer holds them.
// With `endings`, also the line end that closed each line (none for the file's last line).
// With `maxBytes`, no more than that many bytes of text are read: a game longer than that
// gives its lines up to there, the last one cut at a blank where it has one, and `*cut` says
// so. `spanBytes`, when known (GameSpanBytes), is how many bytes the game and the gap after it
// take: the reading asks for those alone, in one read, instead of a fixed amount.
platform::Result<std::vector<std::string>> ReadGameLines(
    const platform::ByteFile& pgnFile, const GameIndexRecord& record,
    std::vector<PgnLineEnding>* endings = nullptr, std::size_t maxBytes = 0, bool* cut = nullptr,
    std::int64_t spanBytes = 0);

// The bytes from game `record`'s first byte to the next game's (or to the end of the file for
// the last game); 0 when the index does not tell.
std::int64_t GameSpanBytes(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                           const GameIndexRecord& record);

// Succeeds when the file still has the size and time it had when indexed.
platform::Status CheckUnchangedSinceIndexed(const platform::ByteFile& pgnFile,
                                            const platform::FileStamp& indexed);

// One line of the index dump: each number as its sign position (blank or "-"), its digits and
// a trailing blank, the three directly after each other, then CR LF.
std::string GameIndexDumpLine(const GameIndexRecord& record);

// Writes every record of the index as text to `dumpPath` (created or emptied). Fails with the
// failure naming the file.
platform::Status DumpGameIndex(const platform::RecordFile& index, const std::string& dumpPath);

// The dump's lines as a table for reading: a heading row, then each game's three numbers
// right-aligned under it. Lines that do not hold three numbers are left out.
std::string GameIndexTable(std::string_view dump);

}  // namespace pgn
