#include "platform/program_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

Result<ProgramPath> SplitProgramPath(std::string_view fullPath) {
    const auto slash = fullPath.find_last_of('/');
    // A path ending in a slash, such as "/usr/bin/", has no program name and is refused. "/prog"
    // passes and gives "/" and "prog".
    if (fullPath.empty() || slash == std::string_view::npos || slash + 1 == fullPath.size()) {
        return Failure{"Cannot tell the program's directory from \"" + std::string(fullPath) + "\"."};
    }
    return ProgramPath{slash == 0 ? "/" : std::string(fullPath.substr(0, slash)),
                       std::string(fullPath.substr(slash + 1))};
}

Result<ProgramPath> ProgramLocation() {
    // readlink does not say whether the buffer was big enough, so grow it until the link fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return Failure{std::string("Cannot find the program's own file: ") + std::strerror(errno)};
        }
        // A result that fills the buffer may have been cut, so even an exact fit of 256 bytes is
        // read again with 512.
        if (static_cast<size_t>(n) < buffer.size()) {
            return SplitProgramPath(std::string_view(buffer.data(), static_cast<size_t>(n)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string HomeDirectory() {
    // A relative $HOME would put the user's files under whatever directory the program was
    // started in; it is ignored as if unset.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace platform
