/*
 * Opening comes before checking: OpenRegularFile looks at the descriptor it already holds, so the
 * file that was checked is the file that is used even if the name changes meanwhile.
 * ReadSmallRegularFile builds on it and closes the descriptor itself on every path. The write
 * protection and link functions work on names alone and open nothing.
 */
#include "platform/file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_path.h"

namespace platform {
namespace {

// Links followed before a name counts as a circle, as the system itself does.
constexpr int kMaxLinks = 40;

}  // namespace

int OpenRegularFile(const std::string& path, int flags, std::string& reason, struct stat* info) {
    int fd;
    do {
        // O_NONBLOCK keeps the open of a FIFO from waiting for its other end, and O_NOCTTY keeps a
        // terminal from becoming the controlling one. The mode matters only when flags hold
        // O_CREAT.
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO opened for writing with nobody reading it.
        reason = errno == ENXIO ? "not a regular file" : std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    if (info != nullptr) *info = st;
    return fd;
}

Result<std::string> ReadSmallRegularFile(const std::string& path, std::size_t maxBytes) {
    std::string bytes;
    std::string reason;
    struct stat st {};
    const int fd = OpenRegularFile(path, O_RDONLY, reason, &st);
    if (fd < 0) return Failure{reason};
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return Failure{"it is larger than " + std::to_string(maxBytes) + " bytes"};
    }
    // Read no further than the limit even if the file grows while it is read.
    std::vector<char> buffer(8192);
    while (bytes.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            ::close(fd);
            return Failure{reason};
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Catches a file that grew after the fstat. With maxBytes 10000, full reads bring the size to
    // 8192 and then 16384, which ends the loop and fails here; exactly 10000 bytes pass.
    if (bytes.size() > maxBytes) {
        return Failure{"it is larger than " + std::to_string(maxBytes) + " bytes"};
    }
    return bytes;
}

bool IsWriteProtected(const std::string& path, const struct stat& info) {
    if ((info.st_mode & 0222) == 0) return true;
    // AT_EACCESS asks for the effective user, whom the check above must precede because the
    // superuser passes this one regardless of the mode bits. A file that has vanished since the
    // stat is not protected.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT;
}

bool IsWriteProtected(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return IsWriteProtected(path, st);
}

int FinalLinkTarget(const std::string& path, std::string& target) {
    std::string name = path;
    // Up to 40 links are followed; the 41st name must not be a link.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            target = name;  // a name to be created
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = name;
            return 0;
        }
        // One byte more than the link's length, so a completely filled buffer shows that the text
        // may have been cut off. Where lstat reports length 0, 255 is assumed.
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(name.c_str(), buffer.data(), buffer.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= buffer.size()) return ENAMETOOLONG;  // changed meanwhile
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        if (link.empty()) return ENOENT;
        if (link.front() == '/') {
            name = link;
        } else {
            // From "/a/b/l" the link "../c" gives "/a/b/../c", and from a bare "l" the link "c"
            // gives "./c".
            const std::string directory = DirectoryOf(name);
            name = (directory == "/" ? directory : directory + "/") + link;
        }
    }
    return ELOOP;
}

}  // namespace platform
