/*
 * Puts text on the clipboard either by running a desktop copy tool or by sending an OSC 52
 * sequence to a terminal. PlanClipboard picks the route from the environment; SystemClipboard
 * keeps that plan, and its Empty and SetText work only between Open and Close. The tool route goes
 * through RunChild, which forks, feeds the text from a descriptor and polls until the child exits
 * or a deadline passes. The terminal route encodes the text as base64 and writes it to the sink or
 * /dev/tty.
 */
#include "platform/clipboard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace platform {

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A write may take only part of the bytes, so the view shrinks by the accepted count until it is
// empty. A return of 0 is a failure, since retrying it could loop forever.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A descriptor holding `input`, positioned at its start, to become a child's standard input.
// A memory file needs no pipe, so a child that exits without reading cannot block us or
// raise SIGPIPE; an unlinked temporary file serves where memory files are not available.
int InputDescriptor(std::string_view input) {
    int fd = ::memfd_create("annotrix-clipboard", MFD_CLOEXEC);
    if (fd < 0) {
        std::string dir = EnvironmentValue("TMPDIR");
        if (dir.empty()) dir = "/tmp";
        std::string name = dir + "/annotrix-clipboard-XXXXXX";
        // mkostemp replaces the X's in place, so it needs the string's own writable buffer.
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        ::unlink(name.c_str());
    }
    // Writing leaves the offset at the end and the child inherits it, so without the seek the tool
    // would meet end of file at once.
    if (!WriteAll(fd, input) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const char* program, char* const* argv, int inputFd, int outputFd,
                            int nullFd, long maxFd) {
    ::setsid();
    // dup2 leaves close-on-exec off on the new descriptor but does nothing when both numbers are
    // equal; there the flag is cleared by hand, or exec would close the stream.
    auto moveTo = [](int from, int to) {
        if (from == to) {
            int flags = ::fcntl(from, F_GETFD);
            return flags >= 0 && ::fcntl(from, F_SETFD, flags & ~FD_CLOEXEC) == 0;
        }
        return ::dup2(from, to) == to;
    };
    if (!moveTo(inputFd, 0) || !moveTo(outputFd, 1) || !moveTo(nullFd, 2)) ::_exit(127);
    // Closes everything above standard error in one call; where that fails, the loop does it one
    // by one up to the limit taken before the fork.
    if (::close_range(3, ~0U, 0) != 0) {
        for (long fd = 3; fd < maxFd; ++fd) ::close(static_cast<int>(fd));
    }
    // A blocked signal mask and an ignored SIGPIPE both survive exec, so they are reset for the
    // tool.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(program, argv);
    ::_exit(127);
}

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

ClipboardEnvironment CurrentClipboardEnvironment() {
    ClipboardEnvironment env;
    env.waylandDisplay = EnvironmentValue("WAYLAND_DISPLAY");
    env.display = EnvironmentValue("DISPLAY");
    env.tmux = EnvironmentValue("TMUX");
    env.term = EnvironmentValue("TERM");
    env.path = EnvironmentValue("PATH");
    // Opening /dev/tty fails in a process without a controlling terminal, so the attempt itself is
    // the test.
    int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        env.terminalAvailable = true;
        ::close(fd);
    }
    return env;
}

bool DesktopSessionPresent(const ClipboardEnvironment& env) {
    return !env.waylandDisplay.empty() || !env.display.empty();
}

bool Osc52Possible(const ClipboardEnvironment& env) {
    if (!env.terminalAvailable) return false;
    const std::string_view term = env.term;
    if (term.empty() || term == "dumb") return false;
    // The Linux console ends an unknown OSC at its first character and prints the rest.
    if (term == "linux" || term.starts_with("linux-")) return false;
    return true;
}

std::string FindExecutable(std::string_view name, std::string_view pathVariable) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    while (true) {
        // Takes one entry per round: "/usr/bin:/bin" gives "/usr/bin", then "/bin", where no colon
        // is left and substr returns the rest.
        std::size_t colon = pathVariable.find(':');
        std::string_view dir = pathVariable.substr(0, colon);
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate(dir);
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            struct stat st {};
            // Directories can carry execute permission too, so access alone would not do. stat
            // follows links, so a link to a program counts.
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) return {};
        pathVariable.remove_prefix(colon + 1);
    }
}

std::optional<ClipboardTool> ChooseClipboardTool(const ClipboardEnvironment& env) {
    struct Candidate {
        const char* name;
        bool wayland;
        std::vector<std::string> copyArguments;
        std::vector<std::string> clearArguments;
    };
    // The order is the preference. xclip is cleared by copying an empty input, so both its
    // argument lists are the same.
    const Candidate candidates[] = {
        {"wl-copy", true, {"--type", "text/plain"}, {"--clear"}},
        {"xclip", false, {"-selection", "clipboard", "-in"}, {"-selection", "clipboard", "-in"}},
        {"xsel", false, {"--clipboard", "--input"}, {"--clipboard", "--clear"}},
    };
    for (const Candidate& c : candidates) {
        const std::string& session = c.wayland ? env.waylandDisplay : env.display;
        // A missing wl-copy does not end the search: with $DISPLAY also set, xclip and xsel still
        // get their turn.
        if (session.empty()) continue;
        std::string program = FindExecutable(c.name, env.path);
        if (program.empty()) continue;
        return ClipboardTool{c.name, program, c.copyArguments, c.clearArguments};
    }
    return std::nullopt;
}

ClipboardPlan PlanClipboard(const ClipboardEnvironment& env) {
    ClipboardPlan plan;
    plan.desktopSession = DesktopSessionPresent(env);
    // The terminal check comes first because the tmux check may start a process and wait up to two
    // seconds for it.
    plan.osc52Possible = Osc52Possible(env) && TmuxTakesOsc52(env);
    plan.tool = ChooseClipboardTool(env);
    if (plan.tool) plan.route = ClipboardRoute::Tool;
    else if (plan.osc52Possible) plan.route = ClipboardRoute::Osc52;
    return plan;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make a 24-bit number that is cut into four 6-bit indexes: "Man" gives 19,
        // 22, 5 and 46, which is "TWFu".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                     static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64Alphabet[v >> 18 & 63];
        out += kBase64Alphabet[v >> 12 & 63];
        out += kBase64Alphabet[v >> 6 & 63];
        out += kBase64Alphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes remain, and the missing low bits count as zero: "M" becomes "TQ==" and
        // "Ma" becomes "TWE=".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64Alphabet[v >> 18 & 63];
        out += kBase64Alphabet[v >> 12 & 63];
        out += rest == 2 ? kBase64Alphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Osc52Sequence(std::string_view text) {
    // "c" names the clipboard selection; BEL ends the sequence, as xterm and tmux accept.
    std::string out = "\x1b]52;c;";
    out += Base64Encode(text);
    out += '\a';
    return out;
}

bool WriteOsc52(std::string_view text, const TerminalSink& sink) {
    // Calling an empty std::function would throw, so a missing sink is reported as a failure
    // instead.
    return sink && sink(Osc52Sequence(text));
}

namespace {

// Runs the child and waits for it; with `output`, its standard output is collected.
bool RunChild(const std::string& program, const std::vector<std::string>& arguments,
              std::string_view input, std::string* output, std::chrono::milliseconds timeout) {
    // execv does not search PATH and would resolve a relative name against the current directory.
    if (program.empty() || program.front() != '/') return false;
    int inputFd = InputDescriptor(input);
    if (inputFd < 0) return false;
    int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // Output is collected in a file rather than a pipe, so a child that prints a lot cannot stall
    // on a full pipe while this process only waits. Without a collector it shares the /dev/null
    // descriptor.
    int outputFd = output ? InputDescriptor({}) : nullFd;
    if (nullFd < 0 || outputFd < 0) {
        // outputFd may be the same descriptor as nullFd; the -1 keeps it from being closed twice.
        for (int fd : {inputFd, nullFd, output ? outputFd : -1})
            if (fd >= 0) ::close(fd);
        return false;
    }
    // Everything the child needs is prepared before the fork.
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of args, which must stay unchanged until the fork. The
    // final null ends the list for execv.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    long maxFd = ::sysconf(_SC_OPEN_MAX);
    // sysconf returns -1 when the limit is indeterminate; 1024 then bounds the closing loop in
    // ExecChild.
    if (maxFd <= 0) maxFd = 1024;

    pid_t pid = ::fork();
    if (pid == 0) ExecChild(program.c_str(), argv.data(), inputFd, outputFd, nullFd, maxFd);
    ::close(inputFd);
    ::close(nullFd);
    // Ends every path after the fork. The child's writes moved the shared file offset, so the
    // output is read with pread from 0; after a failure the caller's string is left empty.
    auto finish = [&](bool ok) {
        if (output) {
            output->clear();
            char buffer[4096];
            ssize_t n;
            off_t offset = 0;
            while (ok && (n = ::pread(outputFd, buffer, sizeof buffer, offset)) > 0) {
                output->append(buffer, static_cast<std::size_t>(n));
                offset += n;
            }
            ::close(outputFd);
        }
        return ok;
    };
    if (pid < 0) return finish(false);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // waitpid has no timeout, so it is polled about once a millisecond. The exit is checked before
    // the deadline, so a child that has just finished still counts; death by a signal is a
    // failure.
    while (true) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return finish(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (r < 0 && errno != EINTR) return finish(false);
        if (std::chrono::steady_clock::now() >= deadline) {
            // The child leads its own process group: take down whatever it started as well.
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this blocking wait ends, and it reaps the
            // child so that no zombie stays.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return finish(false);
        }
        struct timespec pause {0, 1'000'000};  // 1 ms
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace

bool RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                  std::string_view input, std::chrono::milliseconds timeout) {
    return RunChild(program, arguments, input, nullptr, timeout);
}

bool RunForOutput(const std::string& program, const std::vector<std::string>& arguments,
                  std::string& output, std::chrono::milliseconds timeout) {
    return RunChild(program, arguments, {}, &output, timeout);
}

bool TmuxTakesOsc52(const ClipboardEnvironment& env) {
    if (env.tmux.empty()) return true;
    std::string tmux = FindExecutable("tmux", env.path);
    std::string value;
    if (tmux.empty() ||
        !RunForOutput(tmux, {"show-options", "-sv", "set-clipboard"}, value, std::chrono::seconds(2)))
        return true;  // cannot tell: let the sequence go
    // tmux ends its answer with a newline, which would make the comparisons below miss.
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    // "external" lets tmux itself set the outer clipboard but drops the sequences of programs.
    return value != "off" && value != "external";
}

SystemClipboard::SystemClipboard(ClipboardEnvironment env, TerminalSink osc52Sink,
                                 std::chrono::milliseconds toolTimeout)
    : env_(std::move(env)), sink_(std::move(osc52Sink)), toolTimeout_(toolTimeout) {}

SystemClipboard::~SystemClipboard() {
    if (ttyFd_ >= 0) ::close(ttyFd_);
}

bool SystemClipboard::SessionPresent() {
    // Plans afresh on every call, while ServicesPresent and Open reuse the stored plan and come
    // here only when there is none.
    plan_ = PlanClipboard(env_);
    planned_ = true;
    return plan_.desktopSession || plan_.osc52Possible;
}

bool SystemClipboard::ServicesPresent() {
    if (!planned_) SessionPresent();
    return plan_.route != ClipboardRoute::None;
}

bool SystemClipboard::Open() {
    if (open_) return false;
    if (!planned_) SessionPresent();
    switch (plan_.route) {
        case ClipboardRoute::None: return false;
        case ClipboardRoute::Tool:
            // The tool may have gone since the plan was made, so it is checked again.
            if (::access(plan_.tool->program.c_str(), X_OK) != 0) return false;
            break;
        case ClipboardRoute::Osc52:
            // With a sink ttyFd_ stays -1, and Close then has nothing to close.
            if (!sink_) {
                ttyFd_ = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
                if (ttyFd_ < 0) return false;
            }
            break;
    }
    open_ = true;
    return true;
}

bool SystemClipboard::Empty() {
    if (!open_) return false;
    if (plan_.route == ClipboardRoute::Tool)
        return RunWithInput(plan_.tool->program, plan_.tool->clearArguments, {}, toolTimeout_);
    return WriteToTerminal(Osc52Sequence({}));
}

bool SystemClipboard::SetText(std::string_view text) {
    if (!open_) return false;
    if (plan_.route == ClipboardRoute::Tool)
        return RunWithInput(plan_.tool->program, plan_.tool->copyArguments, text, toolTimeout_);
    return WriteToTerminal(Osc52Sequence(text));
}

bool SystemClipboard::Close() {
    if (!open_) return false;
    // Cleared before the descriptor is closed, so even a failed close leaves the object ready for
    // another Open.
    open_ = false;
    if (ttyFd_ < 0) return true;
    int r = ::close(ttyFd_);
    ttyFd_ = -1;
    return r == 0 || errno == EINTR;
}

bool SystemClipboard::WriteToTerminal(std::string_view bytes) {
    if (sink_) return sink_(bytes);
    return ttyFd_ >= 0 && WriteAll(ttyFd_, bytes);
}

}  // namespace platform
