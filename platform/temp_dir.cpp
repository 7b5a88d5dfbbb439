/*
 * Owns one temporary directory, with path_ as the record of ownership: empty means nothing to
 * delete. Create and move assignment first remove the directory held before; a move empties the
 * source, so only one object deletes it.
 */
#include "platform/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {

TempDir::~TempDir() { Remove(); }

TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        Remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

bool TempDir::Create(std::string& error) {
    Remove();
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string root = (base != nullptr && *base != '\0') ? base : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::string pattern = root + "/annotrix-XXXXXX";
    // mkdtemp makes the directory with mode 0700 under a name nobody else can have taken.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "Cannot create a temporary directory in " + root + ": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

void TempDir::Remove() {
    if (path_.empty()) return;
    // With an error_code, file system errors do not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    path_.clear();
}

}  // namespace platform
