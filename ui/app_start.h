#pragma once
// The program from start to end: the command line, the file locations, the position store,
// the settings, then the main window and the event loop. The display is asked for only once
// everything before the window has worked, so a failure there is reported on standard error
// with the terminal never touched; tests hand in a headless backend.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/result.h"

namespace forms {
class Backend;
}

namespace ui {

// Called once, when the main window is about to be shown; returns the display to use.
// It may throw std::runtime_error with a message for the user (no terminal, say).
using BackendSource = std::function<forms::Backend&()>;

// Asked before anything is made: fails with why no display can be had.
using DisplayCheck = std::function<platform::Status()>;

// Exit status when the program cannot start (no place for its files, no position store, no
// display).
inline constexpr int kStartFailureStatus = 1;
// Exit status after a terminate, hang-up or interrupt signal: this plus the signal's number.
inline constexpr int kSignalStatusBase = 128;

// arguments[0] is the program's name, the rest the command line. Usage and version texts go
// to `out`, start-up failures to `err`. A start that `displayCheck` refuses ends before any
// directory or file is made. Returns the program's exit status.
int RunAnnotrix(const std::vector<std::string>& arguments, const BackendSource& backend,
                std::ostream& out, std::ostream& err, const DisplayCheck& displayCheck = {});

}  // namespace ui
