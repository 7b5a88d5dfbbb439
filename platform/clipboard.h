#pragma once
// The clipboard transport: the steps a transfer takes (find a session, find a route, open,
// empty, set the text, close) and the system's routes behind them.
//
// Routes, chosen when a transfer starts:
//   - a desktop session ($WAYLAND_DISPLAY or $DISPLAY) with a copy tool on PATH: wl-copy under
//     Wayland, otherwise xclip or xsel; the tool runs directly (fork/exec with an argument
//     vector, never a shell) with the text on its standard input;
//   - otherwise the terminal's OSC 52 sequence (ESC ] 52 ; c ; base64 BEL), which xterm-like
//     terminals, tmux (with `set -g set-clipboard on`) and terminals reached over SSH take.
//     The sequence goes to a sink: by default the controlling terminal /dev/tty, or a writer the
//     caller supplies (tests pass one; the Export window uses /dev/tty, where an OSC
//     sequence moves no cursor and so cannot disturb the screen the window has drawn).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The steps of one transfer. A layer is opened, emptied and closed, then opened again for the
// text and closed; each step reports only whether it worked.
class ClipboardLayer {
public:
    virtual ~ClipboardLayer() = default;
    // True when there is anywhere a clipboard could live: a desktop session, or a terminal
    // that can be sent the OSC 52 sequence.
    virtual bool SessionPresent() = 0;
    // True when a usable route exists: a copy tool for the desktop session, or OSC 52.
    virtual bool ServicesPresent() = 0;
    // False when the clipboard is already open or the route cannot be opened.
    virtual bool Open() = 0;
    // Removes what the clipboard held.
    virtual bool Empty() = 0;
    // Puts the text on the clipboard, exactly these bytes.
    virtual bool SetText(std::string_view text) = 0;
    virtual bool Close() = 0;
};

// What the routes depend on, read from the process environment or made up by a test.
struct ClipboardEnvironment {
    std::string waylandDisplay;      // $WAYLAND_DISPLAY
    std::string display;             // $DISPLAY
    std::string tmux;                // $TMUX
    std::string term;                // $TERM
    std::string path;                // $PATH
    bool terminalAvailable = false;  // a controlling terminal that can be written to
};

// Reads the variables above; terminalAvailable is true when /dev/tty opens for writing.
ClipboardEnvironment CurrentClipboardEnvironment();

// A desktop session is present when $WAYLAND_DISPLAY or $DISPLAY is set and not empty.
bool DesktopSessionPresent(const ClipboardEnvironment& env);

// OSC 52 is possible when there is a terminal and its type is not one known to print such a
// sequence as text or to take no escape sequences at all (unset, "dumb", the Linux console).
bool Osc52Possible(const ClipboardEnvironment& env);

// The full name of an executable regular file `name` in one of the absolute directories of
// `pathVariable` (colon separated), searched in order; empty when there is none. Empty and
// relative entries are skipped, so nothing is ever run from the current directory.
std::string FindExecutable(std::string_view name, std::string_view pathVariable);

// Inside tmux ($TMUX set), whether tmux takes a program's OSC 52 sequence: its server option
// set-clipboard must be "on" ("external", the default, and "off" drop it). Asks the tmux found
// on PATH; true outside tmux and whenever the answer cannot be had.
bool TmuxTakesOsc52(const ClipboardEnvironment& env);

// A desktop copy tool and the arguments that make it set or empty the clipboard.
struct ClipboardTool {
    std::string name;                       // "wl-copy", "xclip" or "xsel"
    std::string program;                    // its full name, found on PATH
    std::vector<std::string> copyArguments;  // the text comes on standard input
    std::vector<std::string> clearArguments; // standard input is empty
};

// The tool for the desktop session: wl-copy when $WAYLAND_DISPLAY is set and it is on PATH;
// else, when $DISPLAY is set, xclip and then xsel. Nothing without a session or a tool.
std::optional<ClipboardTool> ChooseClipboardTool(const ClipboardEnvironment& env);

enum class ClipboardRoute { None, Tool, Osc52 };

struct ClipboardPlan {
    ClipboardRoute route = ClipboardRoute::None;
    std::optional<ClipboardTool> tool;  // with route Tool
    bool desktopSession = false;
    bool osc52Possible = false;
};

// The route a transfer takes: the desktop tool when there is one, else OSC 52 when possible
// (a terminal that takes it and, inside tmux, set-clipboard on).
ClipboardPlan PlanClipboard(const ClipboardEnvironment& env);

// Standard base64 (RFC 4648) with "=" padding and no line breaks.
std::string Base64Encode(std::string_view bytes);

// The bytes that set the terminal's clipboard to `text`: ESC ] 52 ; c ; base64(text) BEL.
// An empty text gives the sequence with an empty payload, which empties the clipboard.
std::string Osc52Sequence(std::string_view text);

// Where OSC 52 bytes go; returns false when they could not all be written.
using TerminalSink = std::function<bool(std::string_view bytes)>;

// Builds the sequence for `text` and hands it to the sink; the sink's answer is the result.
bool WriteOsc52(std::string_view text, const TerminalSink& sink);

// Runs `program` (a full name) with `arguments` as argv[1..] and `input` as its standard
// input; standard output and error go to /dev/null and no other descriptor is inherited. The
// child starts its own session, so a tool that stays behind to serve the clipboard is not tied
// to the terminal. True when it exits with status 0 within `timeout`; a child still running
// then is killed and the run fails.
bool RunWithInput(const std::string& program, const std::vector<std::string>& arguments,
                  std::string_view input, std::chrono::milliseconds timeout);

// Runs `program` like RunWithInput with empty input and collects its standard output.
bool RunForOutput(const std::string& program, const std::vector<std::string>& arguments,
                  std::string& output, std::chrono::milliseconds timeout);

// The system's clipboard over the routes above. The route is planned by SessionPresent from
// the environment given at construction, so each transfer sees the tools installed now.
class SystemClipboard : public ClipboardLayer {
public:
    // With no sink, OSC 52 bytes are written to /dev/tty, opened by Open and closed by Close.
    explicit SystemClipboard(ClipboardEnvironment env, TerminalSink osc52Sink = {},
                             std::chrono::milliseconds toolTimeout = std::chrono::seconds(5));
    ~SystemClipboard() override;
    SystemClipboard(const SystemClipboard&) = delete;
    SystemClipboard& operator=(const SystemClipboard&) = delete;

    bool SessionPresent() override;
    bool ServicesPresent() override;
    bool Open() override;
    bool Empty() override;
    bool SetText(std::string_view text) override;
    bool Close() override;

    const ClipboardPlan& Plan() const { return plan_; }

private:
    bool WriteToTerminal(std::string_view bytes);

    ClipboardEnvironment env_;
    TerminalSink sink_;
    std::chrono::milliseconds toolTimeout_;
    ClipboardPlan plan_;
    bool planned_ = false;
    bool open_ = false;
    int ttyFd_ = -1;
};

}  // namespace platform
