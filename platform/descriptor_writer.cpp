/*
 * Each write goes to an explicit offset through PwriteFull, so the descriptor's own file position
 * is neither used nor moved, and size_ alone says where the next Append lands. Attach has to come
 * first, since without a descriptor the file operations fail with EBADF. The text of a failure
 * stays in error_ until the next failure or ClearError; a later success does not remove it.
 */
#include "platform/descriptor_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/io_util.h"

namespace platform {

void DescriptorWriter::Attach(int fd, std::int64_t size) {
    fd_ = fd;
    size_ = size;
}

int DescriptorWriter::Detach() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool DescriptorWriter::Append(std::string_view bytes) {
    if (fd_ < 0) return Fail(EBADF);
    if (!PwriteFull(fd_, bytes.data(), bytes.size(), static_cast<off_t>(size_))) return Fail(errno);
    // Moved on only after a full write, so bytes left by a failed Append are overwritten by the
    // next one.
    size_ += static_cast<std::int64_t>(bytes.size());
    return true;
}

bool DescriptorWriter::WriteAt(std::int64_t offset, std::string_view bytes) {
    if (fd_ < 0) return Fail(EBADF);
    if (offset < 0 || offset + static_cast<std::int64_t>(bytes.size()) > size_) return Fail(EINVAL);
    if (!PwriteFull(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset))) return Fail(errno);
    return true;
}

bool DescriptorWriter::Sync() {
    if (fd_ < 0) return Fail(EBADF);
    if (::fsync(fd_) != 0) return Fail(errno);
    return true;
}

bool DescriptorWriter::TruncateTo(std::int64_t size) {
    if (fd_ < 0) return Fail(EBADF);
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(errno);
    size_ = size;
    return true;
}

bool DescriptorWriter::Fail(int err) {
    error_ = std::strerror(err);
    return false;
}

bool DescriptorWriter::Fail(std::string reason) {
    error_ = std::move(reason);
    return false;
}

}  // namespace platform
