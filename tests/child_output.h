#pragma once
// Work run in a forked child whose returned text comes back to the parent through a pipe:
// for checks that must not disturb the test process (another user id, a deadline alarm, a
// start-up that may hang).
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace child_test {

struct ChildOutput {
    bool forked = false;
    std::string text;  // what the work returned (empty when it died before returning)
    int status = 0;    // the child's wait status
};

// Forks; the child runs `work`, writes its text to the parent and exits without running the
// parent's exit handlers; the parent reads everything and waits for the child.
inline ChildOutput RunInChild(const std::function<std::string()>& work) {
    ChildOutput out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return out;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const std::string text = work();
        const char* rest = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], rest, left);
            if (n <= 0) break;
            rest += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    out.forked = true;
    ::close(fds[1]);
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) out.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    while (::waitpid(pid, &out.status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

}  // namespace child_test
