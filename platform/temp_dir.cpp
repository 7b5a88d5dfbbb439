#include "platform/temp_dir.h"

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kPrefix = "annotrix-";

std::string TempRoot() {
    const char* base = std::getenv("TMPDIR");
    std::string root = (base != nullptr && *base != '\0') ? base : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// The process that made a directory named "annotrix-PID-XXXXXX"; 0 for any other name.
pid_t OwnerPid(std::string_view name) {
    if (!name.starts_with(kPrefix)) return 0;
    name.remove_prefix(kPrefix.size());
    long pid = 0;
    const auto [end, err] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (err != std::errc() || end == name.data() || end == name.data() + name.size() || *end != '-' ||
        pid <= 0) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

}  // namespace

int RemoveAbandonedTempDirs(const std::string& root) {
    DIR* dir = ::opendir(root.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = OwnerPid(entry->d_name);
        if (pid == 0 || pid == ::getpid()) continue;
        // Only a real directory of this user whose process is gone: a live run, another
        // user's run and a link planted under such a name are left alone.
        const std::string path = root + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
            continue;
        }
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code ec;
        if (std::filesystem::remove_all(path, ec) > 0 && !ec) ++removed;
    }
    ::closedir(dir);
    return removed;
}

TempDir::~TempDir() { Remove(); }

TempDir::TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        Remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

Status TempDir::Create() {
    Remove();
    const std::string root = TempRoot();
    // What runs that were killed outright left is cleared once, on the first start.
    static const bool cleared = (RemoveAbandonedTempDirs(root), true);
    (void)cleared;
    // The name carries the run's process id, so that a later run can tell when it is gone.
    std::string pattern = root + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp makes the directory with mode 0700 under a name nobody else can have taken.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return Failure{"Cannot create a temporary directory in " + root + ": " +
                       std::strerror(errno)};
    }
    path_ = pattern;
    return {};
}

void TempDir::Remove() {
    if (path_.empty()) return;
    // With an error_code, file system errors do not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    path_.clear();
}

}  // namespace platform
