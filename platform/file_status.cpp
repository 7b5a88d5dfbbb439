// What the file system says about a path, making directories and removing a file.
#include "platform/file_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

PathStatus StatusOf(const std::string& path) {
    PathStatus status;
    struct stat st {};
    if (path.empty()) {
        status.error = ENOENT;
    } else if (::stat(path.c_str(), &st) != 0) {
        status.error = errno;
    } else {
        status.directory = S_ISDIR(st.st_mode);
        status.regular = S_ISREG(st.st_mode);
        if (status.regular) status.size = static_cast<std::int64_t>(st.st_size);
    }
    return status;
}

bool PathExists(const std::string& path) { return StatusOf(path).Exists(); }

// ENOENT alone counts, so a path that fails with EACCES or ENOTDIR is neither existing nor
// missing.
bool PathMissing(const std::string& path) { return StatusOf(path).error == ENOENT; }

bool IsDirectory(const std::string& path) { return StatusOf(path).directory; }

bool IsRegularFile(const std::string& path) { return StatusOf(path).regular; }

bool IsNonDirectory(const std::string& path) {
    const PathStatus status = StatusOf(path);
    return status.Exists() && !status.directory;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    // An inode number is unique only within its device, so both must match.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

unsigned ReplacementMode(const std::string& path) {
    struct stat st {};
    // Keeps the set-user-ID, set-group-ID and sticky bits along with the nine permission bits.
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 022 gives 0644.
    return 0666 & ~mask;
}

bool MayCreateFilesIn(const std::string& directory) {
    // Adding or removing a name takes write and search permission on the directory together.
    return ::access(directory.c_str(), W_OK | X_OK) == 0;
}

bool IsExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

bool RemoveFileIfExists(const std::string& path) {
    if (!PathExists(path)) return true;
    // ENOENT means that the file went away after the check above, which is the wanted outcome.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

Status MakeDirectories(const std::string& directory) {
    if (directory.empty()) return {};
    if (const PathStatus status = StatusOf(directory); status.Exists()) {
        if (status.directory) return {};
        return Failure{"Cannot create the directory " + directory + ": " + std::strerror(ENOTDIR)};
    }
    // Create each missing component from the top down.
    for (size_t pos = 1; pos <= directory.size(); ++pos) {
        if (pos != directory.size() && directory[pos] != '/') continue;
        const std::string prefix = directory.substr(0, pos);
        // EEXIST is normal for parents already there, and for a directory that another process
        // makes at the same moment.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return Failure{"Cannot create the directory " + prefix + ": " + std::strerror(errno)};
        }
    }
    // EEXIST is also what mkdir reports when a file holds the name, so the last component is
    // checked to be a directory before success is returned.
    if (!IsDirectory(directory)) {
        return Failure{"Cannot create the directory " + directory + ": " + std::strerror(ENOTDIR)};
    }
    return {};
}

}  // namespace platform
