#include "platform/quit_signals.h"

#include <signal.h>

namespace platform {
namespace {

volatile sig_atomic_t gCaught = 0;

constexpr int kQuitting[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE};

void OnQuit(int sig) {
    if (gCaught == 0) {
        gCaught = sig;
        // The run's writes to a closed pipe raise it again on the way out: those only fail.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
        return;
    }
    // Asked twice: the run did not get round to it.
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void CatchQuitSignals() {
    gCaught = 0;
    for (int sig : kQuitting) {
        // A signal the run was started ignoring (nohup, a background job) stays ignored.
        struct sigaction before {};
        if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = OnQuit;
        sigemptyset(&sa.sa_mask);
        // Not restarted: a write blocked on a full pipe returns, so the run gets to look at
        // the signal (the file operations of a revision retry what was interrupted).
        sa.sa_flags = 0;
        sigaction(sig, &sa, nullptr);
    }
}

int QuitSignalCaught() {
    return static_cast<int>(gCaught);
}

}  // namespace platform
