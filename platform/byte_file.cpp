#include "platform/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/io_util.h"

namespace platform {

ByteFile::~ByteFile() { Close(); }

ByteFile::ByteFile(ByteFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool ByteFile::Open(const std::string& path) {
    Close();
    path_ = path;
    error_.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error_ = path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error_ = path + ": " + std::strerror(EISDIR);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = path + ": not a regular file";
        ::close(fd);
        return false;
    }
    fd_ = fd;
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return true;
}

void ByteFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool ByteFile::Stamp(FileStamp& out) const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        error_ = path_ + ": " + std::strerror(fd_ < 0 ? EBADF : errno);
        return false;
    }
    out.size = st.st_size;
    out.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::int64_t ByteFile::Size() const {
    FileStamp s;
    return Stamp(s) ? s.size : 0;
}

std::int64_t ByteFile::ReadAt(std::int64_t offset, void* buffer, std::size_t size) const {
    if (fd_ < 0) {
        error_ = path_ + ": not open";
        return -1;
    }
    std::int64_t got = PreadFull(fd_, buffer, size, static_cast<off_t>(offset));
    if (got < 0) error_ = path_ + ": read error: " + std::strerror(errno);
    return got;
}

}  // namespace platform
