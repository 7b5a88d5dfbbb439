#pragma once
// What every batch over the games of a file shares (multiple export, Find Next, Publish All):
// reading the indexed games in order through one line reader, loading and testing each one
// against the criteria without a window, the progress reports, and the closing note about games
// whose score had errors.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/game_matcher.h"
#include "export/header_facts.h"
#include "export/multiple_export.h"
#include "export/selection_criteria.h"
#include "pgn/discard_position_store.h"
#include "pgn/game_index.h"
#include "pgn/game_loader.h"
#include "pgn/line_reader.h"
#include "pgn/position_store.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace exporting {

// Reads the games of an indexed PGN file one after the other, from a given game on. Games
// that follow each other in the file are read on by one line reader, so a batch costs one
// pass over the file; the index records are read in blocks.
class IndexedGameReader {
public:
    // `bufferSize` is the line reader's first buffer: a reader of a few games needs less than
    // the default. A reader that goes no further than game `lastGame` (0: the last one) reads
    // no index records after it.
    IndexedGameReader(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                      std::int64_t firstGame = 1,
                      std::size_t bufferSize = pgn::PgnLineReader::kDefaultBufferSize,
                      std::int64_t lastGame = 0);

    // Number of games in the index.
    std::int64_t GameCount() const { return gameCount_; }
    // The number of the game the next call reads.
    std::int64_t NextGame() const { return next_; }

    // Reads the next game's lines (without line ends) and its index record. False after the
    // last game (error empty) or on a failure (error set: a read error, or the file no longer
    // holds the game where the index says, as when it changed since it was indexed).
    bool Next(pgn::GameIndexRecord& record, std::vector<std::string>& lines, std::string& error);

private:
    platform::Result<pgn::GameIndexRecord> ReadRecord(std::int64_t number);
    platform::Status MoveTo(std::int64_t firstByte);

    const platform::ByteFile& pgnFile_;
    const platform::RecordFile& index_;
    std::int64_t gameCount_ = 0;
    std::int64_t lastRecord_ = 0;  // the last record it reads
    std::int64_t next_ = 1;
    std::vector<pgn::GameIndexRecord> block_;  // index records blockFirst_.. read together
    std::int64_t blockFirst_ = 0;
    std::size_t bufferSize_;
    std::unique_ptr<pgn::PgnLineReader> reader_;
    bool lastLineRead_ = false;  // the reader has returned the file's last line
};

// One game as a batch saw it.
struct TestedGame {
    pgn::LoadedGame game;     // header and movetext; replay outcome when it was replayed
    bool replayed = false;    // false when no criterion needed the positions
    bool scoreError = false;  // the FEN could not be read or a move could not be played
    bool matches = false;
};

// Loads games from their lines and tests them against one set of criteria. The moves are
// replayed only when the length or the position criterion is on; a game whose score has an
// error is tested on the positions that could be replayed.
class GameTester {
public:
    explicit GameTester(const SelectionCriteria& criteria) : criteria_(criteria) {}
    void Test(const std::vector<std::string>& lines, TestedGame& out);

private:
    const SelectionCriteria& criteria_;
    HeaderSpill spill_;
    position::PositionBuffers buffers_;
    pgn::DiscardPositionStore store_;
};

// The closing message of a batch in which games had score errors: how many, and the first few
// by number (empty when there were none).
std::string ScoreErrorSummary(std::int64_t count, const std::vector<std::int64_t>& firstGames);

// How many game numbers a batch keeps for ScoreErrorSummary.
inline constexpr std::size_t kErrorGamesNamed = 5;

// Counts one more game whose score had an error, keeping the number of the first few.
void NoteScoreError(std::int64_t game, std::int64_t& count, std::vector<std::int64_t>& firstGames);

// Hands a batch's progress to its callback at most once per interval (after every game when
// the interval is 0); without a callback it does nothing.
class ProgressPacer {
public:
    ProgressPacer(const BatchProgressFn& progress, std::chrono::milliseconds interval);
    // False when the callback was called and answered Cancel.
    bool KeepGoing(const BatchProgress& progress);

private:
    using Clock = std::chrono::steady_clock;
    const BatchProgressFn& progress_;
    std::chrono::milliseconds interval_;
    Clock::time_point lastReport_;
};

}  // namespace exporting
