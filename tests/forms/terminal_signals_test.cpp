// The signals that ask the program to end become a request to quit, whatever their default
// action would have been, so the terminal is given back and the files are closed.
#include "forms/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace forms {
namespace {

// In a child (the handlers stay for the process): the signal raised, and what was noted.
// Exits 0 when the signal asked to quit and named itself.
int RaiseInChild(int sig) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        terminal_signals::Install(-1, -1, termios{});
        ::raise(sig);
        const unsigned pending = terminal_signals::TakePending();
        const bool asked = (pending & terminal_signals::kQuit) != 0;
        ::_exit(asked && terminal_signals::QuitSignal() == sig ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

TEST(TerminalSignalsTest, EverySignalToEndAsksToQuit) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE}) {
        EXPECT_EQ(RaiseInChild(sig), 0) << strsignal(sig);
    }
}

}  // namespace
}  // namespace forms
