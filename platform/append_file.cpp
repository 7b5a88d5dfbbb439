/*
 * Opens a regular file for writing and hands its descriptor, with the size found at opening, to
 * the inherited writer; closing takes it back.
 */
#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_access.h"

namespace platform {

AppendFile::~AppendFile() { Close(); }

bool AppendFile::Open(const std::string& path) {
    Close();
    writer_.ClearError();
    std::string reason;
    struct stat st {};
    const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT, reason, &st);
    if (fd < 0) return writer_.Fail(reason);
    writer_.Attach(fd, static_cast<std::int64_t>(st.st_size));
    return true;
}

bool AppendFile::Close() {
    if (!writer_.IsAttached()) return true;
    int rc = ::close(writer_.Detach());
    // Linux has released the descriptor even when close is interrupted, so EINTR counts as closed.
    if (rc != 0 && errno != EINTR) return writer_.Fail(errno);
    return true;
}

}  // namespace platform
