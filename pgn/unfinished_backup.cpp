/*
 * Decides whether a backup left beside a game file calls for a warning, ruling out the harmless
 * cases from cheap to costly: no backup, a second name of the same file, then equal size and equal
 * bytes. An empty string means there is nothing to tell.
 */
#include "pgn/unfinished_backup.h"

#include <algorithm>
#include <vector>

#include "pgn/file_revision.h"
#include "platform/file_access.h"
#include "platform/revision_io.h"

namespace pgn {

bool HoldsSameBytes(const platform::ByteFile& file, std::int64_t size, const std::string& path) {
    platform::ByteFile other;
    if (!other.Open(path)) return false;
    std::vector<char> mine(64 * 1024), theirs(mine.size());
    for (std::int64_t at = 0; at < size;) {
        const std::int64_t a = file.ReadAt(at, mine.data(), mine.size());
        const std::int64_t b = other.ReadAt(at, theirs.data(), theirs.size());
        // A failed or empty read before `size` counts as a difference, so doubt leads to the
        // notice.
        if (a <= 0 || a != b || !std::equal(mine.begin(), mine.begin() + a, theirs.begin())) {
            return false;
        }
        at += a;
    }
    // The loop compared only the first `size` bytes; reading 0 bytes here shows that the other
    // file ends there too.
    char past = 0;
    return other.ReadAt(size, &past, 1) == 0;
}

std::string UnfinishedBackupNotice(const std::string& pgnPath, const platform::ByteFile& pgnFile) {
    std::string target;
    if (platform::FinalLinkTarget(pgnPath, target) != 0) return {};
    const std::string backup = RevisionFileNames(target).backupPath;
    platform::RevisionIo& io = platform::SystemRevisionIo();
    platform::FileInfo left, file;
    if (io.Stat(backup, left) != 0 || io.Stat(target, file) != 0) return {};
    // A second name of the file itself is what a revision stopped before its rename leaves;
    // the next revision removes it, and it holds nothing the file does not.
    if (left.device == file.device && left.inode == file.inode) return {};
    // Contents are read only when the sizes agree; a backup that is no regular file goes straight
    // to the notice.
    if (left.regular && left.size == file.size && HoldsSameBytes(pgnFile, file.size, backup)) {
        return {};
    }
    return "The backup " + backup + " of an earlier revision of " + pgnPath +
           " that did not finish differs from the file and may hold the only complete copy of "
           "its games. Compare it with the file before revising; the file cannot be revised "
           "while it is there.";
}

}  // namespace pgn
