/*
 * Turns signals into flags that ordinary code can collect, and keeps in globals what a handler
 * needs to give the terminal back. Handlers for resize, suspend and a first quitting signal set a
 * bit in gPending and write to a pipe, which TakePending empties before it hands over the bits. A
 * fatal signal, or a second quitting one, restores the terminal at once and re-raises.
 */
#include "forms/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace forms::terminal_signals {
namespace {

volatile sig_atomic_t gPending = 0;
volatile sig_atomic_t gQuitCount = 0;
volatile sig_atomic_t gQuitSignal = 0;
int gPipe[2] = {-1, -1};
int gInFd = -1, gOutFd = -1;
termios gOriginal{};
char gRestore[512];
std::size_t gRestoreLength = 0;
bool gInstalled = false;

constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Every signal from outside whose default would end the program without giving the terminal
// back or removing its private directory.
constexpr int kQuitting[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE};
struct sigaction gPrevious[NSIG];

void Wake() {
    if (gPipe[1] >= 0) {
        const char c = 0;
        // Install makes this end non-blocking, so a handler cannot hang on a full pipe. The byte
        // dropped then is not missed, because a full pipe is already readable.
        [[maybe_unused]] ssize_t n = write(gPipe[1], &c, 1);
    }
}

// Gives the terminal back with async-signal-safe calls only.
void RestoreNow() {
    if (gOutFd >= 0 && gRestoreLength > 0) {
        [[maybe_unused]] ssize_t n = write(gOutFd, gRestore, gRestoreLength);
    }
    if (gInFd >= 0) tcsetattr(gInFd, TCSANOW, &gOriginal);
}

void OnFatal(int sig) {
    RestoreNow();
    signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so raise only leaves it pending; the
    // default action follows when the handler returns.
    raise(sig);
}

void OnQuit(int sig) {
    if (gQuitCount > 0) {  // asked twice: the program did not get round to it
        OnFatal(sig);
        return;
    }
    gQuitCount = 1;
    gQuitSignal = sig;
    gPending = gPending | kQuit;
    Wake();
}

void OnWinch(int) {
    gPending = gPending | kResize;
    Wake();
}

void OnTstp(int) {
    gPending = gPending | kSuspend;
    Wake();
}

void Set(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(sig, &sa, &gPrevious[sig]);
}

}  // namespace

void SetRestoreBytes(const std::string& restoreBytes) {
    gRestoreLength = 0;  // never half-written while a handler might read it
    std::memcpy(gRestore, restoreBytes.data(), std::min(restoreBytes.size(), sizeof gRestore));
    gRestoreLength = std::min(restoreBytes.size(), sizeof gRestore);
}

void Install(int inFd, int outFd, const termios& original) {
    if (gPipe[0] < 0 && pipe(gPipe) == 0) {
        for (int fd : gPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    gInFd = inFd;
    gOutFd = outFd;
    gOriginal = original;
    gQuitCount = 0;
    // A repeated Install refreshes the descriptors and settings but stops here: running Set again
    // would overwrite gPrevious with these same handlers, and Uninstall could not bring back the
    // earlier ones.
    if (gInstalled) return;
    for (int sig : kFatal) Set(sig, OnFatal);
    for (int sig : kQuitting) Set(sig, OnQuit);
    Set(SIGWINCH, OnWinch);
    Set(SIGTSTP, OnTstp);
    gInstalled = true;
}

void Uninstall() {
    if (!gInstalled) return;
    for (int sig : kFatal) sigaction(sig, &gPrevious[sig], nullptr);
    for (int sig : kQuitting) sigaction(sig, &gPrevious[sig], nullptr);
    sigaction(SIGWINCH, &gPrevious[SIGWINCH], nullptr);
    sigaction(SIGTSTP, &gPrevious[SIGTSTP], nullptr);
    gInstalled = false;
    gInFd = gOutFd = -1;
}

int WakeFd() { return gPipe[0]; }

int QuitSignal() { return static_cast<int>(gQuitSignal); }

unsigned TakePending() {
    // The pipe is drained before the flags are taken. A signal landing in between costs at most
    // one empty wake-up; in the other order its byte could be swallowed while its flag still
    // waits.
    if (gPipe[0] >= 0) {
        char buf[64];
        while (read(gPipe[0], buf, sizeof buf) > 0) {
        }
    }
    // Signals are blocked while the flags are read and cleared so none is lost in between.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    const unsigned pending = static_cast<unsigned>(gPending);
    gPending = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return pending;
}

void StopSelf() {
    struct sigaction mine {}, dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    sigset_t tstp, old;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    // A blocked SIGTSTP would stay pending instead of stopping the process, so it is let through
    // for the raise and the old mask is put back afterwards.
    sigprocmask(SIG_UNBLOCK, &tstp, &old);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (gInstalled) sigaction(SIGTSTP, &mine, nullptr);
}

}  // namespace forms::terminal_signals
