#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/child_groups.h"
#include "platform/clipboard.h"
#include "platform/file_status.h"

extern char** environ;

namespace platform {
namespace {

std::string Reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// Where the program is: a path as given, a bare name through PATH.
std::string ResolveProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    return FindExecutable(name, path ? path : "/usr/bin:/bin");
}

}  // namespace

ChildProcess::~ChildProcess() { Kill(); }

std::string ChildProcess::Start(const std::vector<std::string>& argv) {
    Kill();
    if (argv.empty() || argv[0].empty()) return "no program named";
    const std::string program = ResolveProgram(argv[0]);
    if (program.empty()) return argv[0] + ": not found";
    if (!IsExecutable(program)) return Reason(program, errno);

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return Reason("cannot make a channel to the engine", errno);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The child's end becomes its input and output; its errors are dropped, and nothing else
    // of ours (the terminal, open files) reaches it.
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Its own process group keeps keyboard signals of the terminal away from it; it starts
    // with no signal blocked and the default handling of the ones we catch.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int err = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (err != 0) {
        ::close(ends[0]);
        return Reason(program, err);
    }
    const int flags = ::fcntl(ends[0], F_GETFL);
    ::fcntl(ends[0], F_SETFL, flags | O_NONBLOCK);
    pid_ = pid;
    fd_ = ends[0];
    AddChildGroup(pid);
    return {};
}

bool ChildProcess::Write(std::string_view text) {
    if (fd_ < 0) return false;
    // A short wait lets a busy child take a burst of commands; a child that reads nothing
    // fills its input and the write is given up.
    int waits = 0;
    while (!text.empty()) {
        const ssize_t n = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waits++ < 10) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 10);
            continue;
        }
        return false;
    }
    return true;
}

bool ChildProcess::ReadAvailable(std::string& out) {
    if (fd_ < 0) return false;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            if (static_cast<std::size_t>(n) < sizeof buffer) return true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;  // end of output, or the channel broke
    }
}

bool ChildProcess::WaitReadable(int ms) {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

bool ChildProcess::Reaped() {
    if (pid_ <= 0) return true;
    // Looked at without reaping it: until it is reaped its id, and so its group's, cannot be
    // given to another process.
    siginfo_t info{};
    int r;
    do r = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    while (r < 0 && errno == EINTR);
    if (r == 0 && info.si_pid == 0) return false;  // still running
    EndGroupAndReap();
    return true;
}

void ChildProcess::Kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        EndGroupAndReap();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void ChildProcess::EndGroupAndReap() {
    // The whole group, even after a normal quit: whatever the engine started itself (a helper,
    // a process it forked before it ended) goes with it. A process that made itself a session
    // of its own has left the group and is out of reach.
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    RemoveChildGroup(pid_);
    pid_ = -1;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
