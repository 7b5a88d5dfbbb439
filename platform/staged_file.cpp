/*
 * Replaces a file's content in one step: Open creates a temporary file beside the target, the
 * writer fills it, and Commit syncs, closes and renames it over the target. A non-empty tempPath_
 * marks a temporary file still to be unlinked, which Discard does.
 */
#include "platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_path.h"
#include "platform/file_status.h"


namespace platform {

bool StagedFile::Open(const std::string& path) {
    Discard();
    writer_.ClearError();
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return writer_.Fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    // Staying in the target's directory keeps the later rename within one file system; mkostemp
    // overwrites the X's in place, so temp then holds the real name.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return writer_.Fail(errno);
    if (::fchmod(fd, static_cast<mode_t>(ReplacementMode(path))) != 0) {
        // Saved first, because close and unlink may overwrite errno.
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return writer_.Fail(err);
    }
    path_ = path;
    tempPath_ = std::move(temp);
    writer_.Attach(fd, 0);
    return true;
}

bool StagedFile::Commit() {
    if (!writer_.IsAttached()) return writer_.Fail(EBADF);
    if (!Sync()) {
        Discard();
        return false;
    }
    // Detach gives up the descriptor, so a Discard after a failed close only unlinks.
    const int closed = ::close(writer_.Detach());
    if (closed != 0 && errno != EINTR) {
        const int err = errno;
        Discard();
        return writer_.Fail(err);
    }
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        const int err = errno;
        Discard();
        return writer_.Fail(err);
    }
    tempPath_.clear();
    // Make the rename durable too. The new file is complete already, so a directory that
    // refuses to be flushed does not turn the commit into a failure.
    const int dirFd = ::open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void StagedFile::Discard() {
    if (writer_.IsAttached()) ::close(writer_.Detach());
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace platform
