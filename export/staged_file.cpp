/*
 * Builds a file under a temporary name beside its target and renames it into place, so the target
 * path holds either the old content or the complete new one. Open creates the temporary, Append
 * and TruncateTo shape it through the shared size_, and Commit flushes, closes and renames it,
 * while Discard deletes it. Append, Sync, TruncateTo and Commit fail with EBADF unless a file is
 * open.
 */
#include "export/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/io_util.h"

namespace exporting {

namespace {

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The new file keeps the old one's permission bits; a new name gets what a plain create gives.
mode_t ModeFor(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool StagedFile::Fail(int err) {
    error_ = std::strerror(err);
    return false;
}

bool StagedFile::Open(const std::string& path) {
    Discard();
    error_.clear();
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        return false;
    }
    // The same directory means the same file system, which rename needs.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    // mkostemp creates the file with mode 0600, so the wanted bits are set here.
    if (::fchmod(fd, ModeFor(path)) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(err);
    }
    path_ = path;
    tempPath_ = std::move(temp);
    fd_ = fd;
    size_ = 0;
    return true;
}

bool StagedFile::Append(std::string_view bytes) {
    if (fd_ < 0) return Fail(EBADF);
    // Writing at size_ rather than at the descriptor's offset lets a later Append overwrite what a
    // failed one left behind.
    if (!platform::PwriteFull(fd_, bytes.data(), bytes.size(), static_cast<off_t>(size_))) {
        return Fail(errno);
    }
    size_ += static_cast<std::int64_t>(bytes.size());
    return true;
}

bool StagedFile::Sync() {
    if (fd_ < 0) return Fail(EBADF);
    if (::fsync(fd_) != 0) return Fail(errno);
    return true;
}

bool StagedFile::TruncateTo(std::int64_t size) {
    if (fd_ < 0) return Fail(EBADF);
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(errno);
    size_ = size;
    return true;
}

bool StagedFile::Commit() {
    if (fd_ < 0) return Fail(EBADF);
    if (!Sync()) {
        Discard();
        return false;
    }
    const int closed = ::close(fd_);
    // Cleared before any Discard, which would otherwise close the number a second time.
    fd_ = -1;
    // The data is already flushed, so an interrupted close counts as done.
    if (closed != 0 && errno != EINTR) {
        const int err = errno;
        Discard();
        return Fail(err);
    }
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        const int err = errno;
        Discard();
        return Fail(err);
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
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace exporting
