/*
 * File system errors do not throw here but show up as an empty or shorter result, so a caller
 * cannot tell an unreadable directory from an empty one.
 */
#include "platform/directory_listing.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::vector<std::string> DirectoryEntryNames(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return names;
    // On an error increment(ec) sets ec and turns the iterator into the end one, so the names
    // gathered so far are returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    return names;
}

std::string MountTableText() {
    std::ifstream in("/proc/self/mounts");
    std::stringstream table;
    if (in) table << in.rdbuf();
    return table.str();
}

std::string WorkingDirectory() {
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

}  // namespace platform
