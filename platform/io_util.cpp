/*
 * Loops positioned reads and writes because the system may transfer less than asked. Each round
 * resumes after the bytes already done: when 3 of 10 bytes at offset 100 went through, the next
 * call asks for 7 at 103. The descriptor's own offset is neither used nor moved.
 */
#include "platform/io_util.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

std::int64_t PreadFull(int fd, void* buffer, std::size_t size, off_t offset) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

bool PwriteFull(int fd, const void* buffer, std::size_t size, off_t offset) {
    const auto* in = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd, in + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write that returns 0 sets no errno, so without this the caller would report a
            // stale error.
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace platform
