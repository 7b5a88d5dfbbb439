#pragma once
// What the file system says about a path, making directories and removing a file, for the
// layers above that must not call the system themselves.
#include <cstdint>
#include <string>

#include "platform/result.h"

namespace platform {

// What stands at a path, following symbolic links.
struct PathStatus {
    int error = 0;           // 0 when something is there, else the system's reason it cannot be
                             // looked at (ENOENT: nothing by that name; ENOTDIR: a file where
                             // a directory should be)
    bool directory = false;
    bool regular = false;
    std::int64_t size = 0;   // its length in bytes, when it is a regular file
    bool Exists() const { return error == 0; }
};
PathStatus StatusOf(const std::string& path);

// Something (a file, a directory, ...) exists at `path`.
bool PathExists(const std::string& path);
// Nothing exists at `path` (as opposed to a path that cannot be looked at).
bool PathMissing(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
// Something other than a directory is at `path` (a file, a device, a FIFO).
bool IsNonDirectory(const std::string& path);
// `a` and `b` name one and the same file (through links or other names); false when either
// cannot be looked at.
bool SameFile(const std::string& a, const std::string& b);

// The permission bits a file written in place of `path` gets: those of the file there now, or
// for a new name what a plain create gives (0666 less the umask).
unsigned ReplacementMode(const std::string& path);

// This user may create and remove names in `directory`.
bool MayCreateFilesIn(const std::string& directory);
// This user may run the file at `path`; false with errno set when not.
bool IsExecutable(const std::string& path);

// Removes the file at `path` when there is one; false only when it exists and stays.
bool RemoveFileIfExists(const std::string& path);

// Creates `directory` and any missing parents (new ones with mode 0700); on failure the
// message names the directory and the reason.
Status MakeDirectories(const std::string& directory);

}  // namespace platform
