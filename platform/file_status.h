#pragma once
// What the file system says about a path, and removing a file, for the layers above that
// must not call the system themselves.
#include <string>

namespace platform {

// Something (a file, a directory, ...) exists at `path`.
bool PathExists(const std::string& path);
// Nothing exists at `path` (as opposed to a path that cannot be looked at).
bool PathMissing(const std::string& path);
// Removes the file at `path` when there is one; false only when it exists and stays.
bool RemoveFileIfExists(const std::string& path);

}  // namespace platform
