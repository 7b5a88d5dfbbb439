#include "export/append_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/io_util.h"

namespace exporting {

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Fail(int err) {
    error_ = std::strerror(err);
    return false;
}

bool AppendFile::Open(const std::string& path) {
    Close();
    error_.clear();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(errno);
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return Fail(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        error_ = "not a regular file";
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::int64_t>(st.st_size);
    return true;
}

bool AppendFile::Close() {
    if (fd_ < 0) return true;
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) return Fail(errno);
    return true;
}

bool AppendFile::Append(std::string_view bytes) {
    if (fd_ < 0) return Fail(EBADF);
    if (!platform::PwriteFull(fd_, bytes.data(), bytes.size(), static_cast<off_t>(size_))) {
        return Fail(errno);
    }
    size_ += static_cast<std::int64_t>(bytes.size());
    return true;
}

bool AppendFile::Sync() {
    if (fd_ < 0) return Fail(EBADF);
    if (::fsync(fd_) != 0) return Fail(errno);
    return true;
}

bool AppendFile::TruncateTo(std::int64_t size) {
    if (fd_ < 0) return Fail(EBADF);
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(errno);
    size_ = size;
    return true;
}

}  // namespace exporting
