// What the file system says about a path, and removing a file.
#include "platform/file_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool PathExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool PathMissing(const std::string& path) {
    struct stat st {};
    return path.empty() || (::stat(path.c_str(), &st) != 0 && errno == ENOENT);
}

bool RemoveFileIfExists(const std::string& path) {
    if (!PathExists(path)) return true;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform
