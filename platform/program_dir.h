#pragma once
// Where the running program lives: the directory of its executable and the executable's name;
// and the home directory of the user running it.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

struct ProgramPath {
    std::string directory;  // no trailing '/', except for the root itself
    std::string name;       // the executable's file name
};

// Splits a full path at its last '/': directory before it, name after it.
Result<ProgramPath> SplitProgramPath(std::string_view fullPath);

// The running executable, found through /proc/self/exe.
Result<ProgramPath> ProgramLocation();

// $HOME when it is an absolute path, else the home directory of the account running the
// program; empty when neither.
std::string HomeDirectory();

}  // namespace platform
