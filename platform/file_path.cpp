/*
 * Cuts a path at its last slash purely as text, so "a/b/" gives "a/b".
 */
#include "platform/file_path.h"

namespace platform {

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace platform
