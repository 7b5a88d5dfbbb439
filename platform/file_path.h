#pragma once
// Splitting file names as given by the user or the program.
#include <string>

namespace platform {

// The directory part of `path`: everything before its last "/", "/" for a name right under
// the root, and "." for a bare name with no "/".
std::string DirectoryOf(const std::string& path);

}  // namespace platform
