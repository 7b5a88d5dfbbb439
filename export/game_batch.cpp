/*
 * Reads games through their index records, tests them against the criteria, and keeps the error
 * counts and progress calls of a run. IndexedGameReader::Next gets a record from a cached block,
 * has MoveTo bring the line reader to the game's first byte, and copies the indexed number of
 * lines while checking that they still fit the file. GameTester::Test takes those lines and
 * replays the game only when the criteria need it.
 */
#include "export/game_batch.h"

#include <algorithm>
#include <array>
#include <optional>

#include "export/header_facts.h"
#include "pgn/game_text.h"

namespace exporting {

namespace {

constexpr std::int64_t kRecordBlock = 4096;
// A gap between two games of at most this many bytes is read through rather than sought.
constexpr std::int64_t kReadThroughGap = 64 * 1024;

}  // namespace

// A lastGame of zero or less means the end of the index. It only limits how far ReadRecord reads
// ahead; Next itself goes on to gameCount_, so a caller wanting fewer games must stop calling.
IndexedGameReader::IndexedGameReader(const platform::ByteFile& pgnFile,
                                     const platform::RecordFile& index, std::int64_t firstGame,
                                     std::size_t bufferSize, std::int64_t lastGame)
    : pgnFile_(pgnFile), index_(index), gameCount_(index.RecordCount()),
      lastRecord_(lastGame > 0 ? std::min(lastGame, gameCount_) : gameCount_),
      next_(std::max<std::int64_t>(firstGame, 1)), bufferSize_(bufferSize) {}

platform::Result<pgn::GameIndexRecord> IndexedGameReader::ReadRecord(std::int64_t number) {
    if (number < blockFirst_ || number >= blockFirst_ + static_cast<std::int64_t>(block_.size())) {
        // With lastRecord_ 10000 and number 9000 this reads 1001 records instead of 4096. For a
        // number past lastRecord_ the max makes the count 1, so it never drops to zero or below.
        std::int64_t count = std::min(kRecordBlock, std::max(lastRecord_, number) - number + 1);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * pgn::kGameIndexRecordSize);
        if (!index_.ReadRange(number, count, bytes)) {
            // An empty block fits no number, so the next call reads from the index again instead
            // of using stale records.
            block_.clear();
            return platform::Failure{index_.LastError()};
        }
        block_.resize(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) {
            std::span<const std::uint8_t, pgn::kGameIndexRecordSize> one(
                bytes.data() + i * pgn::kGameIndexRecordSize, pgn::kGameIndexRecordSize);
            block_[static_cast<std::size_t>(i)] = pgn::DecodeGameIndexRecord(one);
        }
        blockFirst_ = number;
    }
    return block_[static_cast<std::size_t>(number - blockFirst_)];
}

platform::Status IndexedGameReader::MoveTo(std::int64_t firstByte) {
    // The open reader is kept only when the target is at its position or a short way ahead. A
    // target behind it, a wide gap or a reader that has given its last line needs a new one.
    if (reader_ && !lastLineRead_) {
        std::int64_t at = reader_->NextByte();
        if (at <= firstByte && firstByte - at <= kReadThroughGap) {
            // Read on through the blank lines between the two games.
            pgn::PgnLine line{};
            while (reader_->NextByte() < firstByte) {
                if (!reader_->ReadPgnLine(line)) return platform::Failure{reader_->Error()};
                if (line.last) break;
            }
            // Whole lines were read, so the reader may have passed firstByte when that byte lies
            // inside a line. It is reused only on an exact hit; otherwise a new reader starts at
            // that byte.
            if (reader_->NextByte() == firstByte && !line.last) return {};
        }
    }
    reader_ = std::make_unique<pgn::PgnLineReader>(pgnFile_, firstByte, bufferSize_);
    lastLineRead_ = false;
    return {};
}

bool IndexedGameReader::Next(pgn::GameIndexRecord& record, std::vector<std::string>& lines,
                             std::string& error) {
    // False means either the end or a failure, and only the text in error tells them apart, so it
    // must start empty.
    error.clear();
    lines.clear();
    if (next_ > gameCount_) return false;
    platform::Result<pgn::GameIndexRecord> found = ReadRecord(next_);
    if (!found) {
        error = std::move(found.message);
        return false;
    }
    record = found.value;
    // Drops the lines gathered so far and the reader, whose position is of no more use. next_
    // stays, so another call would try the same game again.
    auto changed = [&] {
        error = pgnFile_.Path() + ": the file has changed since it was indexed (game " +
                std::to_string(record.GameNumber) + " is no longer where it was)";
        lines.clear();
        reader_.reset();
        return false;
    };
    // Positions count from 1, and a stored 0 is taken as the first byte.
    const std::int64_t firstByte = record.FirstByte == 0 ? 1 : record.FirstByte;
    if (firstByte < 1 || record.LineCount < 1) return changed();
    if (platform::Status moved = MoveTo(firstByte); !moved) {
        error = std::move(moved.message);
        return false;
    }
    if (firstByte > reader_->EndByte()) return changed();
    pgn::PgnLine line{};
    for (std::int32_t i = 0; i < record.LineCount; ++i) {
        // A game may end on the file's last line, but that line must not come before LineCount is
        // used up.
        if (i > 0 && line.last) return changed();
        if (!reader_->ReadPgnLine(line)) {
            error = reader_->Error();
            lines.clear();
            reader_.reset();
            return false;
        }
        // The indexer starts a game only on a non-blank line.
        if (i == 0 && pgn::IsBlankLine(line.text)) return changed();
        lines.emplace_back(line.text);
    }
    lastLineRead_ = line.last;
    // Reached only when the whole game was read, so a failed call does not skip a game.
    ++next_;
    return true;
}

void GameTester::Test(const std::vector<std::string>& lines, TestedGame& out) {
    out.replayed = CriteriaNeedReplay(criteria_);
    if (out.replayed) {
        std::optional<SearchPositionCheck> check;
        if (criteria_.PositionOn) check.emplace(criteria_.SearchPosition);
        out.game = pgn::LoadGameFromLines(lines, buffers_, store_, check ? &*check : nullptr);
        // A bad FEN or a replay that broke off counts as a score error. The two branches without a
        // replay report none, as they do not play the moves through.
        out.scoreError = out.game.fenError || !out.game.replay.ok;
        GameFacts facts = FactsOf(out.game.header, out.game.movetext);
        facts.LastPly = out.game.replay.LastPly;
        facts.PositionFound = check && check->Found();
        out.matches = GameMatchesCriteria(criteria_, facts);
    } else if (!criteria_.MovesOn) {
        // Only tags are read: tested where they stand; a game that matches is read whole
        // for whoever writes it.
        out.scoreError = false;
        out.matches = GameMatchesCriteria(criteria_, HeaderFactsInPlace(lines, spill_));
        // The caller may pass the same TestedGame again, as FindNextGame does, so the previous
        // game is cleared. Without a match the header and movetext stay empty.
        out.game = pgn::LoadedGame{};
        out.game.ok = true;
        if (out.matches) {
            pgn::GameText text = pgn::SplitGameLines(lines);
            out.game.header = std::move(text.header);
            out.game.movetext = std::move(text.movetext);
        }
    } else {
        // The moves are tested as text here, so the lines are split before the test but not
        // replayed.
        pgn::GameText text = pgn::SplitGameLines(lines);
        out.game = pgn::LoadedGame{};
        out.game.ok = true;
        out.game.header = std::move(text.header);
        out.game.movetext = std::move(text.movetext);
        out.scoreError = false;
        out.matches = GameMatchesCriteria(criteria_, FactsOf(out.game.header, out.game.movetext));
    }
}

std::string ScoreErrorSummary(std::int64_t count, const std::vector<std::int64_t>& firstGames) {
    if (count <= 0) return {};
    std::string text = count == 1 ? "1 game had an error in its game score: game "
                                  : std::to_string(count) + " games had errors in their game scores: games ";
    for (std::size_t i = 0; i < firstGames.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(firstGames[i]);
    }
    // For a count of 3 and games 4, 9 and 12 the text ends "games 4, 9, 12."; with a count above
    // the number of names it ends in ", ...".
    text += count > static_cast<std::int64_t>(firstGames.size()) ? ", ..." : ".";
    return text;
}

void NoteScoreError(std::int64_t game, std::int64_t& count, std::vector<std::int64_t>& firstGames) {
    if (firstGames.size() < kErrorGamesNamed) firstGames.push_back(game);
    // The count goes on after the list is full, and that difference is how ScoreErrorSummary knows
    // that games are left unnamed.
    ++count;
}

ProgressPacer::ProgressPacer(const BatchProgressFn& progress, std::chrono::milliseconds interval)
    : progress_(progress), interval_(interval), lastReport_(Clock::now()) {}

bool ProgressPacer::KeepGoing(const BatchProgress& progress) {
    if (!progress_) return true;
    const Clock::time_point now = Clock::now();
    // Calls inside the interval answer true without asking, so a cancel takes effect only at the
    // next report. As lastReport_ starts at construction, the first report also waits a full
    // interval; an interval of 0 reports on each call.
    if (interval_.count() > 0 && now - lastReport_ < interval_) return true;
    lastReport_ = now;
    return progress_(progress);
}

}  // namespace exporting
