/*
 * Appends the text of the indexed games to a publishing file and builds two list files beside it,
 * undoing the append when a step of the run fails. PublishAll checks the name and opens the
 * outputs, then PublishAllTo runs the batch: workers build text into BatchGame slots, and the take
 * callback gathers it in file order into three PieceWriters. The local failure string steers the
 * ending: while it is empty, control goes from the last writes through the sync to the list
 * commits; the first message put in it skips the remaining steps and leads to the rollback.
 */
#include "export/publish_all.h"

#include <memory>

#include "export/export_single.h"
#include "export/game_batch.h"
#include "export/ordered_batch.h"
#include "export/publish_game.h"
#include "pgn/game_loader.h"
#include "platform/file_path.h"
#include "platform/file_status.h"

namespace exporting {

namespace {

// Gathers text for one output and writes it in pieces of about `pieceSize` bytes.
class PieceWriter {
public:
    // The output and the name are held by reference, so both must outlive the writer.
    PieceWriter(platform::AppendOutput& output, const std::string& name, std::size_t pieceSize)
        : output_(output), name_(name), pieceSize_(pieceSize) {}

    std::string& Held() { return held_; }
    // With the default piece size of 1 << 20, 1048575 held bytes still wait and one more sends
    // them all out in a single append.
    bool WriteIfFull() { return held_.size() >= pieceSize_ ? Write() : true; }
    // Writes whatever is held, however short, which the end of a run needs for the last partial
    // piece. The text is cleared only after a successful append.
    bool Write() {
        if (held_.empty()) return true;
        if (!output_.Append(held_)) return false;
        held_.clear();
        return true;
    }
    platform::AppendOutput& Output() { return output_; }
    const std::string& Name() const { return name_; }

private:
    platform::AppendOutput& output_;
    const std::string& name_;
    std::size_t pieceSize_;
    std::string held_;
};

bool NameIsOneOf(const std::string& name, const ListFileNames& lists) {
    return name == lists.players || name == lists.eco;
}

}  // namespace

PublishAllResult PublishAllTo(platform::AppendOutput& book, const std::string& bookName,
                              platform::StagedOutput& ecoList, platform::StagedOutput& playerList,
                              const ListFileNames& lists, const platform::ByteFile& pgnFile,
                              const platform::RecordFile& index,
                              const PublishAllOptions& options) {
    PublishAllResult result;
    result.opened = true;
    result.fileName = bookName;
    result.lists = lists;

    // Taken before the first append, since the rollback needs the length the file had when the run
    // began.
    const std::int64_t bookStart = book.Size();
    PieceWriter bookOut(book, bookName, options.pieceSize);
    PieceWriter ecoOut(ecoList, lists.eco, options.pieceSize);
    PieceWriter playersOut(playerList, lists.players, options.pieceSize);
    PieceWriter* const writers[] = {&bookOut, &ecoOut, &playersOut};

    std::string failure;  // the message of the first failure; empty while all goes well
    auto writeFailed = [&](PieceWriter& w) {
        failure = "Publish to " + w.Name() + " failed: " + w.Output().LastError() + ".";
    };

    const std::int64_t gameCount = index.RecordCount();
    ProgressPacer pacer(options.progress, options.progressInterval);

    // Each game's text and list lines are made on a worker; the files get them in order.
    auto makeWork = []() -> GameWork {
        struct State {
            position::PositionBuffers buffers;
            pgn::DiscardPositionStore store;
            PublishingVisitor visitor;
        };
        // std::function needs a copyable callable, and the shared pointer lets copies of the
        // lambda use one State. Each makeWork call creates a new State, so no two workers share
        // buffers or a visitor.
        auto state = std::make_shared<State>();
        return [state](const pgn::GameIndexRecord& record, const std::vector<std::string>& lines,
                       BatchGame& out) {
            // The visitor is reused from game to game, so what the previous game left must go
            // before the replay fills it again.
            state->visitor.Reset();
            pgn::LoadedGame game = pgn::LoadGameFromLines(lines, state->buffers, state->store, &state->visitor);
            out.scoreError = game.fenError || !game.replay.ok;
            out.text = "Game";
            out.text += GameNumberText(record.GameNumber);
            out.text += "\r\n";
            AppendPublishedGame(out.text, game.header, game.header.SetupGame, state->visitor, game.messages);
            AppendEcoListLine(out.ecoLine, game.header, record.GameNumber);
            AppendPlayerListLines(out.playerLines, game.header, record.GameNumber);
        };
    };
    // Runs on the calling thread, so result, failure and the writers need no lock. A game is
    // counted before the pacer is asked: a Cancel answered after game 5 leaves published and
    // lastGame at 5, and that game's text still goes out with the final writes.
    auto take = [&](BatchGame& game) {
        result.lastGame = game.number;
        if (game.scoreError) NoteScoreError(game.number, result.scoreErrors, result.scoreErrorGames);
        bookOut.Held() += game.text;
        ecoOut.Held() += game.ecoLine;
        playersOut.Held() += game.playerLines;
        ++result.published;
        for (PieceWriter* w : writers) {
            if (!w->WriteIfFull()) {
                // The batch treats a false return as its own stop and not as a read failure, so
                // the reason has to be stored in failure first.
                writeFailed(*w);
                return false;
            }
        }
        if (!pacer.KeepGoing({game.number, gameCount, result.published})) {
            result.cancelled = true;
            return false;
        }
        return true;
    };
    const platform::Status read =
        RunGamesInOrder(pgnFile, index, 1, options.threads, makeWork, take);

    // A write failure that already stopped the batch keeps its message; the read status counts
    // only when there was none.
    if (failure.empty() && !read) failure = read.message + ".";
    // Everything reaches the disk before the list files take their names.
    for (PieceWriter* w : writers) {
        if (!failure.empty()) break;
        if (!w->Write()) writeFailed(*w);
    }
    if (failure.empty() && !book.Sync()) writeFailed(bookOut);
    // The two lists are committed one after the other, so the second can fail when the first is
    // already in place. This flag lets the message say so.
    bool ecoReplaced = false;
    if (failure.empty()) {
        if (ecoList.Commit()) {
            ecoReplaced = true;
        } else {
            writeFailed(ecoOut);
        }
    }
    if (failure.empty() && !playerList.Commit()) writeFailed(playersOut);

    result.scoreErrorSummary = ScoreErrorSummary(result.scoreErrors, result.scoreErrorGames);
    if (failure.empty()) {
        result.ok = true;
        return result;
    }

    // Undo the run: the publishing file gets its old length back, the lists stay as they were.
    ecoList.Discard();
    playerList.Discard();
    // A run can be cancelled and then fail in its final writes; the failure outranks the Cancel.
    // lastGame and the score error fields keep their values, since those games were loaded all the
    // same.
    result.published = 0;
    result.cancelled = false;
    result.message = failure;
    if (book.TruncateTo(bookStart)) {
        result.message += " Nothing was published; " + bookName + " keeps its old content.";
    } else {
        result.message += " " + bookName + " could not be cut back to its old length: " +
                          book.LastError() + ".";
    }
    if (ecoReplaced) result.message += " " + lists.eco + " was already replaced.";
    return result;
}

PublishAllResult PublishAll(const std::string& typedName, const platform::ByteFile& pgnFile,
                            const platform::RecordFile& index,
                            const PublishAllOptions& options) {
    // opened stays false on each early return below; only PublishAllTo sets it.
    PublishAllResult result;
    result.fileName = ExportFileName(typedName);
    if (result.fileName.empty()) return result;
    result.lists = ListFileNamesFor(result.fileName);
    if (NameIsOneOf(result.fileName, result.lists)) {
        // Writing the list would replace the very file the games are appended to.
        result.message = result.fileName + " cannot be published to: its list files " +
                         result.lists.players + " and " + result.lists.eco +
                         " would replace it. Choose a name with another extension.";
        return result;
    }

    // The list files are staged first: dropping them leaves no trace, whereas opening the
    // publishing file creates it.
    if (ExportFileStateOf(result.fileName) == ExportFileState::Invalid ||
        !platform::IsDirectory(platform::DirectoryOf(result.fileName))) {
        result.message = NotAValidFileMessage(result.fileName);
        return result;
    }
    platform::StagedFile eco;
    if (!eco.Open(result.lists.eco)) {
        result.message = NotAValidFileMessage(result.lists.eco);
        return result;
    }
    platform::StagedFile players;
    if (!players.Open(result.lists.players)) {
        result.message = NotAValidFileMessage(result.lists.players);
        return result;
    }
    platform::AppendFile book;
    if (!book.Open(result.fileName)) {
        result.message = NotAValidFileMessage(result.fileName);
        return result;
    }

    PublishAllResult run = PublishAllTo(book, result.fileName, eco, players, result.lists, pgnFile, index, options);
    // Close stands first in the condition so that it is called after a failed run too, whose own
    // message is then kept.
    if (!book.Close() && run.ok) {
        run.ok = false;
        run.message = "Publish to " + run.fileName + " failed: " + book.LastError() + ".";
    }
    return run;
}

}  // namespace exporting
