#pragma once
// Work run in a child process that is killed with SIGKILL after its N-th step, as when the
// program is killed (or the machine stops) in the middle of writing a file. The parent then
// looks at what the work left on the disk.
//
// The child counts steps through CountStep; the step numbered `killAfter` is carried out and
// then the child kills itself. Lines the child sends with NoteToParent come back in the run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <string_view>

namespace crash_test {

namespace detail {
inline int& KillAfter() {
    static int n = 0;
    return n;
}
inline int& StepsDone() {
    static int n = 0;
    return n;
}
inline int& NoteFd() {
    static int fd = -1;
    return fd;
}
}  // namespace detail

// Sends one line to the parent (only in the child).
inline void NoteToParent(std::string_view line) {
    const int fd = detail::NoteFd();
    if (fd < 0) return;
    std::string text(line);
    text += '\n';
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Marks one step done; the step numbered `killAfter` (from 1) is the last the child makes.
inline void CountStep(std::string_view name) {
    if (detail::NoteFd() < 0) return;  // not in a child run
    if (++detail::StepsDone() == detail::KillAfter()) {
        NoteToParent(std::string("killed after ") + std::string(name));
        ::raise(SIGKILL);
    }
}

struct ChildRun {
    bool killed = false;    // died of the SIGKILL
    bool exited = false;    // ran to its end
    int exitCode = -1;      // the work's return when it ran to its end
    std::string notes;      // the lines sent by NoteToParent
    bool Noted(std::string_view line) const {
        return notes.find(std::string(line) + "\n") != std::string::npos;
    }
};

// Forks; the child runs `work` with the kill set after step `killAfter` and exits with the
// work's return value without running the parent's exit handlers.
inline ChildRun RunKilledAfter(int killAfter, const std::function<int()>& work) {
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        detail::NoteFd() = fds[1];
        detail::KillAfter() = killAfter;
        detail::StepsDone() = 0;
        const int code = work();
        ::_exit(code);
    }
    ::close(fds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) run.notes.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exited = WIFEXITED(status);
    if (run.exited) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace crash_test
