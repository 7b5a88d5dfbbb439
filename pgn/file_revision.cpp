#include "pgn/file_revision.h"

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "pgn/game_split.h"
#include "pgn/unfinished_backup.h"
#include "pgn/pgn_writer.h"
#include "platform/file_access.h"
#include "platform/file_path.h"

namespace pgn {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Reason(int err) { return std::strerror(err); }

// Errors with which a file system says it cannot give a file a second name.
bool LinkUnsupported(int err) {
    return err == EPERM || err == EXDEV || err == ENOTSUP || err == EOPNOTSUPP ||
           err == EMLINK || err == ENOSYS;
}

// Errors with which a new file refuses the extended attributes of the old one: a file system
// without them, or attributes this user may not set.
bool AttributesUnsupported(int err) {
    return err == ENOTSUP || err == EOPNOTSUPP || err == EPERM || err == EACCES ||
           err == E2BIG || err == ERANGE;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool SameFile(const platform::FileInfo& a, const platform::FileInfo& b) {
    return a.device == b.device && a.inode == b.inode;
}

class Reviser {
public:
    Reviser(const RevisionRequest& request, platform::RevisionIo& io) : request_(request), io_(io) {}

    RevisionResult Run() {
        // Through a symbolic link the file it names is revised, its .TMP and .BAK beside it.
        std::string target;
        if (int err = platform::FinalLinkTarget(request_.pgnPath, target); err != 0) {
            result_.names = RevisionFileNames(request_.pgnPath);
            FailIo("cannot follow the link", request_.pgnPath, err);
            return result_;
        }
        result_.names = RevisionFileNames(target);
        if (Prepare() && Write()) {
            result_.ok = true;
            result_.message.clear();
        }
        return result_;
    }

private:
    // The name the user opened (a link, perhaps), for the messages.
    const std::string& Named() const { return request_.pgnPath; }
    // The file itself and the names beside it.
    const std::string& Pgn() const { return result_.names.pgnPath; }
    const std::string& Temp() const { return result_.names.tempPath; }
    const std::string& Backup() const { return result_.names.backupPath; }

    // Records a failure after removing what was made. `tail` says what became of the file.
    bool Fail(const std::string& detail, const std::string& tail = "The file is unchanged.") {
        std::string cleanup = CleanUp();
        result_.message = "Cannot revise " + Named() + ": " + detail + ". " + tail;
        if (!cleanup.empty()) result_.message += " " + cleanup;
        return false;
    }
    bool FailIo(const std::string& what, const std::string& path, int err) {
        if (err == ENOENT && path == Pgn()) {
            return Fail("the file is no longer there (it was deleted or renamed after it was "
                        "opened)",
                        "Nothing was written.");
        }
        return Fail(what + " " + path + ": " + Reason(err));
    }
    // `path`, a name of the PGN file, is a second name of it rather than its own name
    // spelled in other letters (as a file system that ignores letter case would take it).
    bool LeftSecondName(const std::string& path, const platform::FileInfo& info) const {
        return info.links >= 2 && !EqualIgnoringCase(path, Pgn());
    }
    bool Stale() {
        return Fail("the file is not as it was when it was indexed; open it again before "
                    "revising it");
    }

    // Closes and removes the temporary file (and a backup copy made by this revision).
    std::string CleanUp() {
        std::string notes;
        if (handleOpen_) {
            io_.Close(handle_);
            handleOpen_ = false;
        }
        auto remove = [&](bool& made, const std::string& path) {
            if (!made) return;
            made = false;
            int err = io_.Remove(path);
            if (err != 0 && err != ENOENT) {
                notes += "The file " + path + " could not be removed: " + Reason(err) + ".";
            }
        };
        remove(tempMade_, Temp());
        remove(backupMade_, Backup());
        return notes;
    }

    bool Prepare() {
        const platform::ByteFile* file = request_.pgnFile;
        if (file == nullptr || !file->IsOpen() || request_.index == nullptr ||
            !request_.index->IsOpen()) {
            return Fail("the file is not open");
        }
        if (request_.gameNumber < 1 || request_.gameNumber > request_.gameCount) {
            return Fail("there is no game " + std::to_string(request_.gameNumber));
        }
        if (int err = io_.Stat(Pgn(), original_); err != 0) return FailIo("cannot read", Pgn(), err);
        if (!original_.regular) return Fail("it is not a regular file");
        if (original_.writeProtected) return Fail("the file is read-only");
        // Another program may have written the file, or put another file in its place with
        // the same size and times (cp -p, rsync -a, tar x).
        if (!(original_.Stamp() == request_.indexedStamp) ||
            !CheckUnchangedSinceIndexed(*file, request_.indexedStamp)) {
            return Fail("it changed since it was indexed (it was written to or replaced), so "
                        "the positions of its games are no longer known. Open it again before "
                        "revising it");
        }
        // The temporary and backup files are removed and replaced on the way; neither may be
        // the PGN file itself under another spelling. A second name of the file is left by a
        // revision that was stopped between making the backup and renaming the new file in
        // place: that name goes now, so it neither counts as a link to keep nor is mistaken
        // for a backup.
        bool removedName = false;
        for (const std::string* path : {&Temp(), &Backup()}) {
            platform::FileInfo other;
            if (*path == Pgn()) return Fail("its temporary or backup name " + *path + " is the file itself");
            if (io_.Stat(*path, other) != 0 || !SameFile(other, original_)) continue;
            if (!LeftSecondName(*path, other)) {
                return Fail("its temporary or backup name " + *path + " is the file itself");
            }
            if (int err = io_.Remove(*path); err != 0) {
                return FailIo("cannot remove the left-over name", *path, err);
            }
            removedName = true;
        }
        if (removedName) {
            if (int err = io_.Stat(Pgn(), original_); err != 0) return FailIo("cannot read", Pgn(), err);
        }
        // Other names of the file (hard links) must see the new content too.
        inPlace_ = original_.links > 1;
        return LocateGame();
    }

    // Finds the bytes of the revised game: from its first line up to the first line after it
    // that is not blank (the next game's first line, or the end of the file), so the blank
    // lines after it go with it. The lines are split again as the indexer split them, so a
    // file that no longer matches its index is refused.
    bool LocateGame() {
        const platform::ByteFile& file = *request_.pgnFile;
        const platform::Result<GameIndexRecord> found =
            ReadGameIndexRecord(*request_.index, request_.gameNumber);
        if (!found) return Fail(found.message);
        const GameIndexRecord& record = found.value;
        const std::int64_t size = original_.size;
        const std::int64_t first = record.FirstByte == 0 ? 1 : record.FirstByte;
        if (first < 1 || first > size || record.LineCount < 1) return Stale();

        // A game starts right after a line end, of whatever kind.
        if (first > 1) {
            char before = 0;
            if (file.ReadAt(first - 2, &before, 1) != 1) return ReadFailure();
            if (before != '\n' && before != '\r') return Stale();
        }

        std::int64_t followingFirst = size + 1;
        if (request_.gameNumber < request_.gameCount) {
            const platform::Result<GameIndexRecord> following =
                ReadGameIndexRecord(*request_.index, request_.gameNumber + 1);
            if (!following) return Fail(following.message);
            followingFirst = following.value.FirstByte;
        }

        PgnLineReader reader(file, first, 64 * 1024);
        GameSplitter splitter;
        PgnLine line{};
        bool gameDone = false;
        std::int64_t next = 0;     // first non-blank line after the game
        std::int64_t gameEnd = 0;  // first byte after the game's last line and its line end
        std::int64_t linesRead = 0;
        for (;;) {
            if (!reader.ReadPgnLine(line)) return Fail(reader.Error());
            if (++linesRead == record.LineCount) gameEnd = reader.NextByte();
            const bool endedByLine = splitter.FeedLine(line.text, line.firstByte, line.last);
            const LineKind kind = splitter.LastKind();
            if (gameDone && next == 0 && kind != LineKind::Blank) next = line.firstByte;
            if (endedByLine || (line.last && splitter.Finish())) {
                const SplitGame& game = splitter.Completed();
                if (game.firstByte != first || game.lineCount != record.LineCount) return Stale();
                gameDone = true;
                // A tag line that ends the game is the next game's first line.
                if (endedByLine && kind == LineKind::Tag) next = line.firstByte;
            }
            // The next game begins: it must be the one the index names next (if it names one;
            // a stopped indexing names none of the games after it).
            if (gameDone && splitter.GamesBegun() == 2) {
                if (followingFirst <= size && splitter.Current().firstByte != followingFirst) {
                    return Stale();
                }
                break;
            }
            if (line.last) break;
        }
        if (!gameDone) return Stale();
        if (followingFirst <= size && splitter.GamesBegun() != 2) return Stale();
        if (next == 0) next = size + 1;
        if (gameEnd == 0 || gameEnd > next) return Stale();
        gameStart_ = first - 1;
        nextStart_ = gameEnd - 1;

        game_ = RevisedGameText(request_.game, request_.lineEnding);
        // The blank lines after the game stay; an edited game directly followed by the next
        // one is parted from it by one blank line, as every reader expects.
        if (request_.game.Edited() && gameEnd == next && next <= size) {
            game_ += LineEndText(request_.lineEnding);
        }
        // A byte-order mark at the very start of the file stays there.
        if (gameStart_ == 0) {
            char head[3] = {};
            if (file.ReadAt(0, head, 3) == 3 && std::string_view(head, 3) == kUtf8Bom) {
                game_.insert(0, kUtf8Bom);
            }
        }
        result_.newSize = gameStart_ + static_cast<std::int64_t>(game_.size()) + (size - nextStart_);
        return true;
    }

    // Why a read of `from` gave fewer bytes than asked.
    static std::string ReadFailureText(const platform::ByteFile& from) {
        const std::string& error = from.LastError();
        return error.empty() ? from.Path() + " is shorter than when it was indexed" : error;
    }
    bool ReadFailure() { return Fail(ReadFailureText(*request_.pgnFile)); }

    bool WriteBytes(std::string_view bytes, const std::string& path) {
        if (int err = io_.Write(handle_, bytes); err != 0) return FailIo("cannot write", path, err);
        return true;
    }

    // Copies bytes [from, to) (0-based) of `source` to `put`, a piece at a time. A failed
    // read is described in `readError`; a failed `put` describes itself.
    template <typename Put>
    bool CopyPieces(const platform::ByteFile& source, std::int64_t from, std::int64_t to, Put put,
                    std::string& readError) {
        const std::size_t chunk = request_.copyChunkSize == 0 ? 1 : request_.copyChunkSize;
        if (buffer_.size() < chunk && from < to) {
            buffer_.resize(static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(chunk), to - from)));
        }
        while (from < to) {
            const auto want = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(buffer_.size()), to - from));
            const std::int64_t got = source.ReadAt(from, buffer_.data(), want);
            if (got <= 0) {
                readError = ReadFailureText(source);
                return false;
            }
            if (!put(std::string_view(buffer_.data(), static_cast<std::size_t>(got)))) return false;
            from += got;
        }
        return true;
    }
    // Copies bytes [from, to) of the PGN file to the end of the open output file.
    bool CopyRange(std::int64_t from, std::int64_t to, const std::string& path) {
        std::string readError;
        if (CopyPieces(*request_.pgnFile, from, to,
                       [&](std::string_view piece) { return WriteBytes(piece, path); }, readError)) {
            return true;
        }
        return readError.empty() ? false : Fail(readError);
    }

    // Creates `path` afresh, fills it by `fill`, and forces it to the disk.
    template <typename Fill>
    bool WriteNewFile(const std::string& path, bool& made, Fill fill) {
        if (int err = io_.Remove(path); err != 0 && err != ENOENT) {
            return FailIo("cannot remove the old file", path, err);
        }
        if (int err = io_.CreateNew(path, original_.mode, handle_); err != 0) {
            return FailIo("cannot create", path, err);
        }
        handleOpen_ = true;
        made = true;
        if (!fill()) return false;
        if (int err = io_.Sync(handle_); err != 0) return FailIo("cannot flush", path, err);
        handleOpen_ = false;
        if (int err = io_.Close(handle_); err != 0) return FailIo("cannot write", path, err);
        return true;
    }

    bool Write() {
        // Checked before anything is written, whichever way the file is revised.
        if (!NoUnfinishedBackup()) return false;
        if (!inPlace_) {
            if (WriteTempFile()) return SwapIn();
            if (!newFileRefused_) return false;
            // The new file could not be given the old one's owner or attributes: write into
            // the old one, which keeps them.
            result_.message.clear();
            inPlace_ = true;
        }
        return ReviseInPlace();
    }

    bool WriteTempFile() {
        return WriteNewFile(Temp(), tempMade_, [&] {
            if (int err = io_.KeepOwner(handle_, original_); err != 0) {
                if (err == EPERM || err == EINVAL) {
                    newFileRefused_ = true;
                    CleanUp();
                    return false;
                }
                return FailIo("cannot give the owner of " + Pgn() + " to", Temp(), err);
            }
            // Its access control list and other extended attributes: without them a new file
            // would give its group, or other users, other rights than the old one.
            if (int err = io_.CopyAttributes(Pgn(), handle_); err != 0) {
                if (AttributesUnsupported(err)) {
                    newFileRefused_ = true;
                    CleanUp();
                    return false;
                }
                return FailIo("cannot give the attributes of " + Pgn() + " to", Temp(), err);
            }
            return CopyRange(0, gameStart_, Temp()) && WriteBytes(game_, Temp()) &&
                   CopyRange(nextStart_, original_.size, Temp());
        });
    }

    // Nobody may have written to the PGN file while it was being copied.
    bool StillAsFound() {
        platform::FileInfo now;
        if (int err = io_.Stat(Pgn(), now); err != 0) return FailIo("cannot read", Pgn(), err);
        if (!(now.Stamp() == original_.Stamp())) {
            return Fail("it was changed by another program while it was being revised");
        }
        return true;
    }

    // The backup is removed once the new content is complete and on the disk, whatever
    // happens next; a failure to remove it is only told.
    void RemoveBackup() {
        if (int err = io_.Remove(Backup()); err != 0 && err != ENOENT) {
            if (!result_.warning.empty()) result_.warning += " ";
            result_.warning += "The backup " + Backup() + " could not be removed: " + Reason(err) + ".";
        }
    }

    void SyncDirectoryOrWarn() {
        if (int err = io_.SyncDirectory(result_.names.directory); err != 0 && err != EINVAL &&
                                                                  err != ENOTSUP) {
            result_.warning = "The revision of " + Named() + " is written, but the directory " +
                              result_.names.directory + " could not be flushed: " + Reason(err);
        }
    }

    bool SwapIn() {
        if (!StillAsFound()) return false;

        // The backup: a second name for the old file, or a copy where names cannot be shared.
        // A backup left by a stopped revision in place is never replaced unless it is only a
        // copy of the file.
        if (!NoUnfinishedBackup()) return false;
        if (int err = io_.Link(Pgn(), Backup()); err == 0) {
            backupMade_ = true;
        } else if (LinkUnsupported(err)) {
            if (!WriteNewFile(Backup(), backupMade_,
                              [&] { return CopyRange(0, original_.size, Backup()); })) {
                return false;
            }
        } else {
            return FailIo("cannot make the backup", Backup(), err);
        }

        if (int err = io_.Rename(Temp(), Pgn()); err != 0) {
            platform::FileInfo after;
            if (io_.Stat(Pgn(), after) == 0 && SameFile(after, original_)) {
                return FailIo("cannot rename", Temp(), err);
            }
            // The rename reported a failure but the name no longer holds the old file: keep
            // the backup, which does.
            backupMade_ = false;
            tempMade_ = false;
            result_.message = "Revising " + Named() + " may have failed: cannot rename " + Temp() +
                              ": " + Reason(err) + ". The old content is kept in " + Backup() +
                              ".";
            return false;
        }
        tempMade_ = false;
        backupMade_ = false;
        SyncDirectoryOrWarn();
        RemoveBackup();
        return true;
    }

    // A backup beside the file is left by a revision in place that was stopped. If it holds
    // just what the file holds it is only a copy and goes; otherwise it may be the only
    // complete copy of the games and is never replaced.
    bool NoUnfinishedBackup() {
        platform::FileInfo left;
        if (int err = io_.Stat(Backup(), left); err == ENOENT) {
            return true;
        } else if (err != 0) {
            return FailIo("cannot read", Backup(), err);
        }
        if (left.regular && left.size == original_.size &&
            HoldsSameBytes(*request_.pgnFile, original_.size, Backup())) {
            if (int err = io_.Remove(Backup()); err != 0) {
                return FailIo("cannot remove the old backup", Backup(), err);
            }
            return true;
        }
        return Fail("the backup " + Backup() + " of an earlier revision that did not finish is "
                    "beside it and may hold the only complete copy of its games. Compare it "
                    "with the file, then move or remove it before revising");
    }

    // The file keeps its inode, so every other name of it and its owner stay: the backup is
    // first made a complete copy on the disk, then the new content is written into the file
    // from the revised game on, the file is flushed and cut to its new length, and only then
    // is the backup removed. Until the file is complete, the backup holds every old byte.
    bool ReviseInPlace() {
        if (!NoUnfinishedBackup()) return false;
        // The copy is made under the .TMP name and renamed, so a .BAK file is always complete.
        if (!WriteNewFile(Temp(), tempMade_,
                          [&] { return CopyRange(0, original_.size, Temp()); })) {
            return false;
        }
        if (int err = io_.Rename(Temp(), Backup()); err != 0) {
            return FailIo("cannot rename " + Temp() + " to", Backup(), err);
        }
        tempMade_ = false;
        backupMade_ = true;
        if (int err = io_.SyncDirectory(result_.names.directory); err != 0 && err != EINVAL &&
                                                                  err != ENOTSUP) {
            return FailIo("cannot flush the directory", result_.names.directory, err);
        }
        if (!StillAsFound()) return false;
        platform::ByteFile copy;
        if (!copy.Open(Backup())) return Fail(copy.LastError());

        if (int err = io_.OpenExisting(Pgn(), original_, handle_); err != 0) {
            return FailIo("cannot open for writing", Pgn(), err);
        }
        handleOpen_ = true;
        if (const platform::Status written = WriteNewContent(copy); !written)
            return Restore(copy, written.message);
        handleOpen_ = false;
        if (int err = io_.Close(handle_); err != 0) {
            return Restore(copy, "cannot write " + Pgn() + ": " + Reason(err));
        }
        backupMade_ = false;
        RemoveBackup();
        SyncDirectoryOrWarn();
        return true;
    }

    // Writes the revised game and the games after it (read from the backup) into the open
    // file, flushes it and cuts it to its new length.
    platform::Status WriteNewContent(const platform::ByteFile& copy) {
        std::int64_t at = gameStart_;
        std::string failure;
        auto put = [&](std::string_view bytes) {
            if (int err = io_.WriteAt(handle_, at, bytes); err != 0) {
                failure = "cannot write " + Pgn() + ": " + Reason(err);
                return false;
            }
            at += static_cast<std::int64_t>(bytes.size());
            return true;
        };
        if (!put(game_)) return platform::Failure{failure};
        std::string readError;
        if (!CopyPieces(copy, nextStart_, original_.size, put, readError))
            return platform::Failure{failure.empty() ? readError : failure};
        for (int pass = 0; pass < 2; ++pass) {
            // Flushed before the cut, so the cut never runs ahead of the bytes, and after it.
            if (int err = io_.Sync(handle_); err != 0)
                return platform::Failure{"cannot flush " + Pgn() + ": " + Reason(err)};
            if (pass == 1) break;
            if (int err = io_.Truncate(handle_, result_.newSize); err != 0)
                return platform::Failure{"cannot set the length of " + Pgn() + ": " + Reason(err)};
        }
        return {};
    }

    // After a failure while writing into the file: the old bytes are written back from the
    // backup. Only if that works too does the backup go; otherwise it is kept and named.
    bool Restore(const platform::ByteFile& copy, const std::string& failure) {
        bool restored = handleOpen_;
        if (restored) {
            std::int64_t at = gameStart_;
            std::string readError;
            restored = CopyPieces(
                copy, gameStart_, original_.size,
                [&](std::string_view bytes) {
                    if (io_.WriteAt(handle_, at, bytes) != 0) return false;
                    at += static_cast<std::int64_t>(bytes.size());
                    return true;
                },
                readError);
            restored = restored && io_.Truncate(handle_, original_.size) == 0 && io_.Sync(handle_) == 0;
        }
        if (restored) return Fail(failure);
        backupMade_ = false;  // keep it
        return Fail(failure, "The file may be incomplete; its old content is kept in " + Backup() + ".");
    }

    const RevisionRequest& request_;
    platform::RevisionIo& io_;
    RevisionResult result_;
    platform::FileInfo original_;
    std::int64_t gameStart_ = 0;  // 0-based offset of the revised game's first byte
    std::int64_t nextStart_ = 0;  // 0-based offset just past the game's last line
    std::string game_;            // the bytes that replace [gameStart_, nextStart_)
    int handle_ = -1;
    bool handleOpen_ = false;
    bool tempMade_ = false;
    bool backupMade_ = false;
    bool inPlace_ = false;
    bool newFileRefused_ = false;  // the new file could not take the owner or attributes
    std::vector<char> buffer_;
};

}  // namespace

RevisionRequest RevisionRequestFor(const std::string& pgnPath, const platform::ByteFile& pgnFile,
                                   const platform::RecordFile& index, const IndexResult& indexed,
                                   std::int64_t gameNumber) {
    RevisionRequest request;
    request.pgnPath = pgnPath;
    request.pgnFile = &pgnFile;
    request.index = &index;
    request.lineEnding = indexed.lineEnding;
    request.indexedStamp = indexed.stamp;
    request.gameCount = indexed.gameCount;
    request.gameNumber = gameNumber;
    return request;
}

RevisionNames RevisionFileNames(const std::string& pgnPath) {
    RevisionNames names;
    names.pgnPath = pgnPath;
    const std::size_t slash = pgnPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = pgnPath.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && dot >= nameStart ? pgnPath.substr(0, dot) : pgnPath;
    names.tempPath = stem + ".TMP";
    names.backupPath = stem + ".BAK";
    names.directory = platform::DirectoryOf(pgnPath);
    return names;
}

std::string RevisedGameText(const GameModel& game, PgnLineEnding ending) {
    return game.GameText(LineEndText(ending));
}

std::string ScoreErrorQuestion(const std::vector<std::string>& scoreErrors) {
    std::string text;
    for (const std::string& error : scoreErrors) {
        // The quoted movetext may end in a line break of its own.
        std::string_view line = error;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        text += line;
        text += "\r\n";
    }
    text += "\r\nWrite this game into the PGN file anyway?";
    return text;
}

std::string CompressedRevisionMessage(const std::string& pgnPath) {
    return pgnPath +
           " is a compressed file and cannot be revised; the game can be exported instead (File > "
           "Export)";
}

RevisionResult RevisePgnFile(const RevisionRequest& request, platform::RevisionIo& io) {
    // Rewriting a game inside compressed data would mean writing the whole file anew.
    if (request.pgnFile && request.pgnFile->IsCompressed()) {
        RevisionResult refused;
        refused.message = CompressedRevisionMessage(request.pgnPath);
        return refused;
    }
    return Reviser(request, io).Run();
}

}  // namespace pgn
