#pragma once
// Where the running program lives: the directory of its executable and the executable's name;
// and the home directory of the user running it.
#include <string>
#include <string_view>

namespace platform {

struct ProgramLocationResult {
    bool ok = false;
    std::string directory;  // no trailing '/', except for the root itself
    std::string name;       // the executable's file name
    std::string message;    // why the location is unknown, when !ok
};

// Splits a full path at its last '/': directory before it, name after it.
ProgramLocationResult SplitProgramPath(std::string_view fullPath);

// The running executable, found through /proc/self/exe.
ProgramLocationResult ProgramLocation();

// $HOME, else the home directory of the account running the program; empty when neither.
std::string HomeDirectory();

}  // namespace platform
