#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_access.h"
#include "platform/file_path.h"
#include "platform/file_status.h"

namespace platform {
namespace {

AtomicFileStepHook stepHook = nullptr;

// The error a test's hook injects into `step`, or 0 for the real step.
int InjectedError(const char* step) { return stepHook == nullptr ? 0 : stepHook(step); }

Failure WriteFailure(const std::string& what, const std::string& path, int err) {
    return {what + " " + path + ": " + std::strerror(err)};
}

// Writes every byte, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

void SetAtomicFileStepHook(AtomicFileStepHook hook) { stepHook = hook; }

Status ReplaceFileAtomically(const std::string& name, std::string_view bytes) {
    if (name.empty()) return Failure{"Cannot write a file without a name."};
    // Through a symbolic link the file it names is replaced, beside itself; the link stays.
    std::string path;
    if (int err = FinalLinkTarget(name, path)) return WriteFailure("Cannot write", name, err);

    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        return WriteFailure("Cannot write", path, EISDIR);
    }

    std::string tempPath = path + ".XXXXXX";
    if (int err = InjectedError("create")) return WriteFailure("Cannot create a temporary file for", path, err);
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) return WriteFailure("Cannot create a temporary file for", path, errno);

    auto abandon = [&](const std::string& what, int err) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return WriteFailure(what, path, err);
    };
    // The error of one step: the injected one, or the call's own.
    auto stepError = [](const char* step, auto call) {
        if (int err = InjectedError(step)) return err;
        return call() ? 0 : errno;
    };

    if (int err = stepError("mode", [&] { return ::fchmod(fd, static_cast<mode_t>(ReplacementMode(path))) == 0; })) {
        return abandon("Cannot set the mode of", err);
    }
    if (int err = stepError("write", [&] { return WriteAll(fd, bytes); })) {
        return abandon("Cannot write", err);
    }
    if (int err = stepError("flush", [&] { return ::fsync(fd) == 0; })) {
        return abandon("Cannot flush", err);
    }
    if (int err = InjectedError("close")) return abandon("Cannot write", err);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return WriteFailure("Cannot write", path, err);
    }
    if (int err = stepError("rename", [&] { return ::rename(tempPath.c_str(), path.c_str()) == 0; })) {
        ::unlink(tempPath.c_str());
        return WriteFailure("Cannot replace", path, err);
    }

    // Make the rename itself durable. The new file is already complete, so a directory that
    // cannot be flushed (some file systems refuse) does not make the write a failure.
    if (InjectedError("flush directory") == 0) {
        const int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    InjectedError("done");
    return {};
}

}  // namespace platform
