/*
 * Tests the indexed games and appends the matching ones to the export file. Each work function
 * made by makeWork tests a game and prepares its record text, and `take` receives the outcomes,
 * reports progress and passes the text to RecordWriter. The writer gathers records into larger
 * pieces and counts games only once their bytes are appended. When the run ends, the rest is
 * written and synced before the result is filled in, with write failures reported ahead of read
 * failures.
 */
#include "export/multiple_export.h"

#include <memory>

#include "export/game_batch.h"
#include "export/ordered_batch.h"
#include "export/pgn_record_text.h"

namespace exporting {

namespace {

// Gathers whole records and writes them in pieces, keeping track of how many games and bytes
// are known to be in the file.
class RecordWriter {
public:
    RecordWriter(platform::AppendOutput& output, std::size_t pieceSize)
        : output_(output), pieceSize_(pieceSize), goodSize_(output.Size()) {}

    bool Add(const std::string& record) {
        held_ += record;
        ++heldGames_;
        // The limit is checked after a whole record is added, so a piece may exceed pieceSize but
        // never splits a record.
        return held_.size() >= pieceSize_ ? Write() : true;
    }

    // Writes what is held. On failure the file is cut back to its last whole record.
    bool Write() {
        if (held_.empty()) return true;
        if (!output_.Append(held_)) {
            // The reason is saved before CutBack, whose own file call could replace the last
            // error.
            failure_ = output_.LastError();
            CutBack();
            return false;
        }
        // Size and count move on only after a successful append, so goodSize_ and written_
        // describe the same whole records.
        goodSize_ = output_.Size();
        written_ += heldGames_;
        held_.clear();
        heldGames_ = 0;
        return true;
    }

    // Writes what is held and makes the file durable.
    bool Finish() {
        if (!Write()) return false;
        // A failed sync cuts nothing back: the records were appended and Written still counts
        // them.
        if (!output_.Sync()) {
            failure_ = output_.LastError();
            return false;
        }
        return true;
    }

    std::int64_t Written() const { return written_; }
    const std::string& Failure() const { return failure_; }
    const std::string& CutBackFailure() const { return cutBackFailure_; }

private:
    void CutBack() {
        // The held games are dropped without being counted, as their bytes will not stay in the
        // file.
        held_.clear();
        heldGames_ = 0;
        if (!output_.TruncateTo(goodSize_)) cutBackFailure_ = output_.LastError();
    }

    platform::AppendOutput& output_;
    std::size_t pieceSize_;
    std::int64_t goodSize_;  // the file ends on a whole record at this length
    std::string held_;
    std::int64_t heldGames_ = 0;
    std::int64_t written_ = 0;
    std::string failure_;
    std::string cutBackFailure_;
};

std::string GamesWritten(std::int64_t n) {
    return n == 1 ? "1 game was written." : std::to_string(n) + " games were written.";
}

}  // namespace

std::string ExportCounterText(std::int64_t exported) {
    return " " + std::to_string(exported);
}

std::string NotAValidFileMessage(const std::string& fileName) {
    return fileName + " is not a valid file";
}

std::string ExportFileName(const std::string& typed) {
    std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = typed.find_last_not_of(' ');
    // For "  a b.pgn " first is 2 and last is 8, giving the 7 characters "a b.pgn". Inner blanks
    // stay.
    return typed.substr(first, last - first + 1);
}

MultipleExportResult ExportMultiple(const std::string& exportFile, const SelectionCriteria& criteria,
                                    const platform::ByteFile& pgnFile,
                                    const platform::RecordFile& index,
                                    const MultipleExportOptions& options) {
    const std::string name = ExportFileName(exportFile);
    platform::AppendFile file;
    if (name.empty() || !file.Open(name)) {
        MultipleExportResult result;
        result.message = NotAValidFileMessage(name);
        return result;
    }
    MultipleExportResult result =
        ExportMultipleTo(file, name, criteria, pgnFile, index, options);
    // The file is closed after a failed export too, but a close error replaces the message only
    // when the export had succeeded.
    if (!file.Close() && result.ok) {
        result.ok = false;
        result.message = "Export to " + name + " failed: " + file.LastError() + ". " +
                         GamesWritten(result.exported);
    }
    return result;
}

MultipleExportResult ExportMultipleTo(platform::AppendOutput& output, const std::string& fileName,
                                      const SelectionCriteria& criteria,
                                      const platform::ByteFile& pgnFile,
                                      const platform::RecordFile& index,
                                      const MultipleExportOptions& options) {
    MultipleExportResult result;
    result.opened = true;
    const std::int64_t gameCount = index.RecordCount();
    RecordWriter writer(output, options.pieceSize);
    std::int64_t matched = 0;
    bool writeFailed = false;
    ProgressPacer pacer(options.progress, options.progressInterval);

    // The workers test against a copy, so nothing the window does meanwhile can reach them.
    auto shared = std::make_shared<const SelectionCriteria>(criteria);
    auto makeWork = [shared, &options]() -> GameWork {
        // Each call creates its own tester and result, so separate work functions share just the
        // constant criteria. GameTester keeps a reference to these, so `shared` must outlive the
        // work. One work function reuses its buffers and must not run twice at once.
        auto tester = std::make_shared<GameTester>(*shared);
        auto tested = std::make_shared<TestedGame>();
        return [tester, tested, lineEnding = options.lineEnding, analysisMode = options.analysisMode](
                   const pgn::GameIndexRecord&, const std::vector<std::string>& lines, BatchGame& out) {
            tester->Test(lines, *tested);
            out.scoreError = tested->scoreError;
            out.matches = tested->matches;
            if (out.matches)
                out.text = MultipleExportRecord(tested->game.header, tested->game.movetext, lineEnding,
                                                analysisMode);
        };
    };
    auto take = [&](BatchGame& game) {
        result.lastGame = game.number;
        if (game.scoreError) NoteScoreError(game.number, result.scoreErrors, result.scoreErrorGames);
        // Asked before the game is counted or written: a Cancel at matching game 40 leaves
        // lastGame at 40 but its record out, and `matched` covers earlier games only.
        if (!pacer.KeepGoing({game.number, gameCount, matched})) {
            result.cancelled = true;
            return false;
        }
        if (!game.matches) return true;
        ++matched;
        if (!writer.Add(game.text)) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    const platform::Status read =
        RunGamesInOrder(pgnFile, index, 1, options.threads, makeWork, take);

    // Runs after a Cancel or a read failure too, so matches still held reach the file. After a
    // failed write it is skipped, since the writer has already dropped them and cut back.
    if (!writeFailed && !writer.Finish()) writeFailed = true;
    result.exported = writer.Written();
    result.scoreErrorSummary = ScoreErrorSummary(result.scoreErrors, result.scoreErrorGames);
    if (writeFailed) {
        result.message = "Export to " + fileName + " failed: " + writer.Failure() + ". " +
                         GamesWritten(result.exported);
        if (!writer.CutBackFailure().empty()) {
            result.message += " The file could not be cut back to its last whole game: " +
                              writer.CutBackFailure() + ".";
        }
        return result;
    }
    if (!read) {
        result.message = read.message + ". The export to " + fileName + " stopped; " +
                         GamesWritten(result.exported);
        return result;
    }
    // A cancelled run also ends here, with both `ok` and `cancelled` set.
    result.ok = true;
    return result;
}

}  // namespace exporting
