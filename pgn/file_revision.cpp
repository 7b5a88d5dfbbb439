#include "pgn/file_revision.h"

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "pgn/pgn_writer.h"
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

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool SameFile(const FileInfo& a, const FileInfo& b) {
    return a.device == b.device && a.inode == b.inode;
}

class Reviser {
public:
    Reviser(const RevisionRequest& request, RevisionIo& io) : request_(request), io_(io) {}

    RevisionResult Run() {
        result_.names = RevisionFileNames(request_.pgnPath);
        if (Prepare() && WriteTempFile() && SwapIn()) {
            result_.ok = true;
            result_.message.clear();
        }
        return result_;
    }

private:
    const std::string& Pgn() const { return result_.names.pgnPath; }
    const std::string& Temp() const { return result_.names.tempPath; }
    const std::string& Backup() const { return result_.names.backupPath; }

    // Records a failure that left the PGN file as it was, after removing what was made.
    bool Fail(const std::string& detail) {
        std::string cleanup = CleanUp();
        result_.message = "Cannot revise " + Pgn() + ": " + detail + ". The file is unchanged.";
        if (!cleanup.empty()) result_.message += " " + cleanup;
        return false;
    }
    bool FailIo(const std::string& what, const std::string& path, int err) {
        return Fail(what + " " + path + ": " + Reason(err));
    }
    // `path`, a name of the PGN file, is a second name of it rather than its own name
    // spelled in other letters (as a file system that ignores letter case would take it).
    bool LeftSecondName(const std::string& path, const FileInfo& info) const {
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
        const platform::FileStamp now{original_.size, original_.mtimeNs};
        if (!(now == request_.indexedStamp) ||
            !CheckUnchangedSinceIndexed(*file, request_.indexedStamp).empty()) {
            result_.message = "Cannot revise " + Pgn() +
                              ": its size or modification time changed since it was indexed, "
                              "so the positions of its games are no longer known. Open it "
                              "again before revising it. The file is unchanged.";
            return false;
        }
        // The temporary and backup files are removed and replaced on the way; neither may be
        // the PGN file itself under another spelling. A second name of the file is left by a
        // revision that was stopped between making the backup and renaming the new file in
        // place: removing that name keeps the file under its own.
        for (const std::string* path : {&Temp(), &Backup()}) {
            FileInfo other;
            if (*path == Pgn() || (io_.Stat(*path, other) == 0 && SameFile(other, original_) &&
                                   !LeftSecondName(*path, other))) {
                return Fail("its temporary or backup name " + *path + " is the file itself");
            }
        }
        return LocateGame();
    }

    // Finds the bytes of the revised game: from its first line up to the next game's first
    // line (or the end of the file), so the blank lines after it go with it.
    bool LocateGame() {
        const platform::ByteFile& file = *request_.pgnFile;
        std::string error;
        GameIndexRecord record;
        if (!ReadGameIndexRecord(*request_.index, request_.gameNumber, record, error)) {
            return Fail(error);
        }
        const std::int64_t size = original_.size;
        const std::int64_t first = record.FirstByte == 0 ? 1 : record.FirstByte;
        if (first < 1 || first > size || record.LineCount < 1) return Stale();

        // A game starts right after a line end.
        const std::string_view lineEnd = LineEndText(request_.lineEnding);
        if (first > 1) {
            const auto length = static_cast<std::int64_t>(lineEnd.size());
            if (first - 1 < length) return Stale();
            char before[2] = {};
            if (file.ReadAt(first - 1 - length, before, lineEnd.size()) != length) {
                return ReadFailure();
            }
            if (std::string_view(before, lineEnd.size()) != lineEnd) return Stale();
        }

        PgnLineReader reader(file, request_.lineEnding, first, 64 * 1024);
        PgnLine line{};
        for (std::int32_t i = 0; i < record.LineCount; ++i) {
            if (i > 0 && line.last) return Stale();
            if (!reader.ReadPgnLine(line)) return Fail(reader.Error());
            if (i == 0 && IsBlankLine(line.text)) return Stale();
        }
        std::int64_t next = size + 1;
        bool firstAfter = true;
        while (!line.last) {
            if (!reader.ReadPgnLine(line)) return Fail(reader.Error());
            if (!IsBlankLine(line.text)) {
                // The line after a game is the blank line that ended it.
                if (firstAfter) return Stale();
                next = line.firstByte;
                break;
            }
            firstAfter = false;
        }
        if (request_.gameNumber < request_.gameCount) {
            GameIndexRecord following;
            if (!ReadGameIndexRecord(*request_.index, request_.gameNumber + 1, following, error)) {
                return Fail(error);
            }
            if (following.FirstByte != next) return Stale();
        }
        gameStart_ = first - 1;
        nextStart_ = next - 1;
        return true;
    }

    bool ReadFailure() {
        const std::string& error = request_.pgnFile->LastError();
        return Fail(error.empty() ? Pgn() + " is shorter than when it was indexed" : error);
    }

    bool WriteBytes(std::string_view bytes, const std::string& path) {
        if (int err = io_.Write(handle_, bytes); err != 0) return FailIo("cannot write", path, err);
        written_ += static_cast<std::int64_t>(bytes.size());
        return true;
    }

    // Copies bytes [from, to) (0-based) of the PGN file to the open output file.
    bool CopyRange(std::int64_t from, std::int64_t to, const std::string& path) {
        const std::size_t chunk = request_.copyChunkSize == 0 ? 1 : request_.copyChunkSize;
        if (buffer_.size() < chunk && from < to) {
            buffer_.resize(static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(chunk), to - from)));
        }
        while (from < to) {
            const auto want = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(buffer_.size()), to - from));
            const std::int64_t got = request_.pgnFile->ReadAt(from, buffer_.data(), want);
            if (got <= 0) return ReadFailure();
            if (!WriteBytes(std::string_view(buffer_.data(), static_cast<std::size_t>(got)), path)) {
                return false;
            }
            from += got;
        }
        return true;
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
        written_ = 0;
        if (!fill()) return false;
        if (int err = io_.Sync(handle_); err != 0) return FailIo("cannot flush", path, err);
        handleOpen_ = false;
        if (int err = io_.Close(handle_); err != 0) return FailIo("cannot write", path, err);
        return true;
    }

    bool WriteTempFile() {
        const std::string game = RevisedGameText(request_.header, request_.analysisMode,
                                                 request_.movetext, request_.lineEnding);
        bool ok = WriteNewFile(Temp(), tempMade_, [&] {
            if (!CopyRange(0, gameStart_, Temp())) return false;
            // A byte-order mark at the very start of the file stays there.
            if (gameStart_ == 0) {
                char head[3] = {};
                if (request_.pgnFile->ReadAt(0, head, 3) == 3 &&
                    std::string_view(head, 3) == kUtf8Bom && !WriteBytes(kUtf8Bom, Temp())) {
                    return false;
                }
            }
            return WriteBytes(game, Temp()) && CopyRange(nextStart_, original_.size, Temp());
        });
        if (ok) result_.newSize = written_;
        return ok;
    }

    bool SwapIn() {
        // Nobody may have written to the PGN file while it was being copied.
        FileInfo now;
        if (int err = io_.Stat(Pgn(), now); err != 0) return FailIo("cannot read", Pgn(), err);
        if (!SameFile(now, original_) || now.size != original_.size ||
            now.mtimeNs != original_.mtimeNs) {
            return Fail("it was changed by another program while it was being revised");
        }

        // The backup: a second name for the old file, or a copy where names cannot be shared.
        if (int err = io_.Remove(Backup()); err != 0 && err != ENOENT) {
            return FailIo("cannot remove the old backup", Backup(), err);
        }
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
            FileInfo after;
            if (io_.Stat(Pgn(), after) == 0 && SameFile(after, original_)) {
                return FailIo("cannot rename", Temp(), err);
            }
            // The rename reported a failure but the name no longer holds the old file: keep
            // the backup, which does.
            backupMade_ = false;
            tempMade_ = false;
            result_.message = "Revising " + Pgn() + " may have failed: cannot rename " + Temp() +
                              ": " + Reason(err) + ". The old content is kept in " + Backup() +
                              ".";
            return false;
        }
        tempMade_ = false;
        backupMade_ = false;
        if (int err = io_.SyncDirectory(result_.names.directory); err != 0 && err != EINVAL &&
                                                                  err != ENOTSUP) {
            result_.warning = "The revision of " + Pgn() + " is written, but the directory " +
                              result_.names.directory + " could not be flushed: " + Reason(err);
        }
        return true;
    }

    const RevisionRequest& request_;
    RevisionIo& io_;
    RevisionResult result_;
    FileInfo original_;
    std::int64_t gameStart_ = 0;  // 0-based offset of the revised game's first byte
    std::int64_t nextStart_ = 0;  // 0-based offset of the next game's first byte, or the size
    std::int64_t written_ = 0;
    int handle_ = -1;
    bool handleOpen_ = false;
    bool tempMade_ = false;
    bool backupMade_ = false;
    std::vector<char> buffer_;
};

}  // namespace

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

std::string RevisedGameText(const GameHeader& header, bool analysisMode,
                            const std::string& movetext, PgnLineEnding ending) {
    const std::string_view lineEnd = LineEndText(ending);
    std::string text = PgnTagHeader(header, analysisMode, lineEnd);
    text += lineEnd;
    text += WrapMovetext(movetext, lineEnd);
    text += lineEnd;
    return text;
}

RevisionResult RevisePgnFile(const RevisionRequest& request, RevisionIo& io) {
    return Reviser(request, io).Run();
}

std::string FinishRevision(const RevisionNames& names, RevisionIo& io) {
    int err = io.Remove(names.backupPath);
    if (err == 0 || err == ENOENT) return {};
    return "The backup " + names.backupPath + " could not be removed: " + Reason(err);
}

}  // namespace pgn
