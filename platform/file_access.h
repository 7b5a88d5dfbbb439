#pragma once
// How the program touches a file the user named: it reads or appends to it only when it is a
// regular file (a FIFO, a device or a directory would block, never end, or could not be cut
// back), it writes only a file the user may write, and through a symbolic link it works on the
// file the link names, so the link stays a link.
#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "platform/result.h"

namespace platform {

// Opens `path` with `flags` (O_RDONLY, or O_WRONLY | O_CREAT to append) without waiting for a
// writer or reader on the other end, and keeps it only when fstat says it is a regular file.
// Returns the descriptor (blocking again, close-on-exec), or -1 with the reason in `reason`
// ("Is a directory", "not a regular file", the system's text). `info` receives the fstat.
int OpenRegularFile(const std::string& path, int flags, std::string& reason,
                    struct stat* info = nullptr);

// Reads all of the regular file `path`. A file larger than `maxBytes` is not read: fails with
// the reason it was not read.
Result<std::string> ReadSmallRegularFile(const std::string& path, std::size_t maxBytes);

// The file is there and must not be written: this user may not write it, or none of its
// write permission bits is set (which even the superuser honours here).
bool IsWriteProtected(const std::string& path);
bool IsWriteProtected(const std::string& path, const struct stat& info);

// The name of the file that `path` finally stands for: a symbolic link in the last component
// is followed (a relative link from the link's own directory) until a name that is not a link,
// which may not exist yet. Returns 0 and sets `target`, or the error number (ELOOP for a
// circle of links, or what looking at a name failed with).
int FinalLinkTarget(const std::string& path, std::string& target);

}  // namespace platform
