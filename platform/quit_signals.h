#pragma once
// The signals that ask a batch run to end: SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM
// and SIGPIPE. Once caught they are only remembered, so that the run stops at its next safe
// point (a revision of a file is finished or rolled back first), its temporary files are
// removed as it unwinds, and it ends with the status 128 + the signal. A second such signal
// (not a broken pipe, which a run's own writes raise again) ends it at once as the default
// action would; whatever it leaves is then cleaned up at the next start.
namespace platform {

// Installs the handlers, except for a signal the run was started ignoring; the first caught
// signal is kept.
void CatchQuitSignals();
// The first signal caught since CatchQuitSignals, 0 while none.
int QuitSignalCaught();
// The status a run stopped by `signal` ends with.
constexpr int StatusForSignal(int signal) {
    return 128 + signal;
}

}  // namespace platform
