/*
 * Opens a regular file, creating it if needed, and hands its descriptor and current size to
 * `writer_`, which also takes the errors.
 */
#include "export/append_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace exporting {

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Open(const std::string& path) {
    Close();
    writer_.ClearError();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return writer_.Fail(errno);
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may change errno.
        int err = errno;
        ::close(fd);
        return writer_.Fail(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return writer_.Fail("not a regular file");
    }
    writer_.Attach(fd, static_cast<std::int64_t>(st.st_size));
    return true;
}

bool AppendFile::Close() {
    if (!writer_.IsAttached()) return true;
    // Detached before closing, so `writer_` does not keep a descriptor number the system may
    // reuse.
    int rc = ::close(writer_.Detach());
    if (rc != 0 && errno != EINTR) return writer_.Fail(errno);
    return true;
}

}  // namespace exporting
