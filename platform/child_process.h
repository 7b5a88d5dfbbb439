#pragma once
// A program run as a child process without a shell, talked to over one socket that is its
// standard input and output (its error output goes nowhere). The socket is non-blocking on
// our side, and writing to it never raises SIGPIPE, so a child that dies or stops reading
// cannot stop the program. The child is always reaped: no zombie outlives this object.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a name without "/" is looked up in PATH) with the rest as its
    // arguments. Returns "" on success, otherwise why the program could not be started.
    std::string Start(const std::vector<std::string>& argv);

    // A child was started and has not been reaped yet.
    bool Started() const { return pid_ > 0; }

    // Sends text; false when it could not all be written (the child is gone or has stopped
    // reading and its input is full).
    bool Write(std::string_view text);

    // Appends what the child has written and can be read now, without waiting. False once
    // its output has ended (the child closed it or died).
    bool ReadAvailable(std::string& out);

    // Waits up to `ms` milliseconds for output to read; true when there is some (or the
    // output has ended).
    bool WaitReadable(int ms);

    // Reaps the child if it has ended; true when it has (or none was started). What is left
    // of its process group is ended first.
    bool Reaped();

    // Ends the child and its process group at once (SIGKILL) and reaps it.
    void Kill();

private:
    void EndGroupAndReap();

    pid_t pid_ = -1;
    int fd_ = -1;
};

}  // namespace platform
