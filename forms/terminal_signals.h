#pragma once
// Signal handling for the terminal backend: a self-pipe that wakes the input wait, flags the
// event loop picks up, and an async-signal-safe restore of the terminal for fatal signals.
#include <termios.h>

#include <string>

namespace forms::terminal_signals {

enum Pending : unsigned {
    kResize = 1,   // SIGWINCH
    kQuit = 2,     // SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE (the first)
    kSuspend = 4,  // SIGTSTP from outside
};

// Installs the handlers (before ncurses starts, so it keeps its hands off these signals).
// When the terminal must be given back from inside a handler, original is set on inFd and the
// bytes of SetRestoreBytes are written to outFd.
void Install(int inFd, int outFd, const termios& original);
void SetRestoreBytes(const std::string& restoreBytes);
// Puts the previous handlers back.
void Uninstall();
// The read end of the self-pipe, readable whenever a flag was set; -1 before Install.
int WakeFd();
// The first signal that asked the program to end, 0 while none has.
int QuitSignal();
// Empties the self-pipe and returns the flags set since the last call.
unsigned TakePending();
// Stops the process as the default SIGTSTP would; returns once it is continued.
void StopSelf();

}  // namespace forms::terminal_signals
