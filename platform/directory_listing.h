#pragma once
// What the file system holds to be listed: the names in a directory, the table of mounted file
// systems and the working directory, for the file dialogs' lists.
#include <string>
#include <vector>

namespace platform {

// The names in `dir` in the order the system gives them, "." and ".." left out. A directory
// that cannot be read gives none; one whose reading fails part way gives the names read so far.
std::vector<std::string> DirectoryEntryNames(const std::string& dir);

// The text of the system's table of mounted file systems (/proc/self/mounts); empty when it
// cannot be read.
std::string MountTableText();

// The working directory of the program as the system reports it; empty when it cannot be told.
std::string WorkingDirectory();

}  // namespace platform
