/*
 * Tests the clipboard layer from its parts up to the whole: Base64 and OSC 52 encoding, the search
 * for a copy tool, the choice of a route, and SystemClipboard, which carries text along that
 * route. A ClipboardEnvironment filled in by hand stands for the session, so results do not depend
 * on the desktop the tests run on. Scripts in scratch directories play the external tools and
 * lambdas play the terminal, and both record what reaches them. SystemClipboard has to be opened
 * before text is set or cleared, and closed before it can be opened again.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::ClipboardEnvironment;
using platform::ClipboardRoute;

// A scratch directory removed with the test.
class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "clipboard-test-XXXXXX").string();
        // The fatal gtest assertions cannot be used in a constructor, so a failure is thrown and
        // ends the test that wanted the directory.
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the whole test program.
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

    // A file with the given text and mode; sub-directories are made as needed.
    fs::path Write(const std::string& name, const std::string& text, fs::perms mode) const {
        fs::path p = path_ / name;
        fs::create_directories(p.parent_path());
        // The stream is closed at the end of this statement. That matters for scripts, since Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream(p, std::ios::binary) << text;
        // Setting the mode explicitly makes it independent of the umask of the process.
        fs::permissions(p, mode);
        return p;
    }
    fs::path Executable(const std::string& name, const std::string& script) const {
        return Write(name, script, fs::perms::owner_all);
    }

private:
    fs::path path_;
};

using test_files::ReadAll;

TEST(ClipboardBase64Test, KnownVectors) {
    struct Case {
        std::string in;
        const char* out;
    };
    // The inputs cover the three possible remainders of the length divided by 3. The four bytes 00
    // FF 0D 0A split into a full group, "AP8N", and a single byte, "Cg==". The bytes FB FF BF give
    // the 6-bit values 62, 63, 62, 63, which reach the last two characters of the alphabet, "+"
    // and "/".
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\r\n", 4), "AP8NCg=="},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::Base64Encode(c.in), c.out) << c.in;
}

TEST(ClipboardOsc52Test, SequenceAndSink) {
    EXPECT_EQ(platform::Osc52Sequence("hi\r\n"), "\x1b]52;c;aGkNCg==\a");
    // Empty text still gives a complete sequence with an empty payload; this is also what the OSC
    // 52 route sends to empty the clipboard.
    EXPECT_EQ(platform::Osc52Sequence(""), "\x1b]52;c;\a");

    std::vector<std::string> written;
    platform::TerminalSink recording = [&](std::string_view b) {
        written.emplace_back(b);
        return true;
    };
    EXPECT_TRUE(platform::WriteOsc52("W: A\r\n", recording));
    // The whole sequence has to reach the sink in one call, not in pieces.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], "\x1b]52;c;VzogQQ0K\a");

    platform::TerminalSink failing = [](std::string_view) { return false; };
    // A sink that reports failure and a sink that was never set both make the write fail.
    EXPECT_FALSE(platform::WriteOsc52("x", failing));
    EXPECT_FALSE(platform::WriteOsc52("x", platform::TerminalSink{}));
}

TEST(ClipboardOsc52Test, PossibleOnlyWithATerminalThatTakesIt) {
    struct Case {
        bool terminal;
        const char* term;
        bool possible;
    };
    // The terminal must be available and its TERM must be suitable. An empty TERM counts as
    // unsuitable, and "linux-16color" is refused just like plain "linux".
    const Case cases[] = {
        {true, "xterm-256color", true}, {true, "tmux-256color", true}, {true, "screen", true},
        {true, "", false},              {true, "dumb", false},         {true, "linux", false},
        {true, "linux-16color", false}, {false, "xterm", false},
    };
    for (const Case& c : cases) {
        ClipboardEnvironment env;
        env.terminalAvailable = c.terminal;
        env.term = c.term;
        EXPECT_EQ(platform::Osc52Possible(env), c.possible) << c.term << " " << c.terminal;
    }
}

TEST(ClipboardToolTest, FindExecutableOnPath) {
    ScratchDir d;
    d.Executable("a/tool", "#!/bin/sh\n");
    d.Executable("b/tool", "#!/bin/sh\n");
    d.Write("c/tool", "not executable", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(d.Path() / "e/tool");  // a directory of that name
    const std::string a = (d.Path() / "a").string(), b = (d.Path() / "b").string();
    const std::string c = (d.Path() / "c").string(), e = (d.Path() / "e").string();

    EXPECT_EQ(platform::FindExecutable("tool", a + ":" + b), a + "/tool");
    EXPECT_EQ(platform::FindExecutable("tool", b + ":" + a), b + "/tool");
    // The search has to pass a file without execute permission, a directory named like the tool
    // and an empty entry before it reaches b. The slash at the end of that last entry must not be
    // doubled in the result.
    EXPECT_EQ(platform::FindExecutable("tool", c + ":" + e + "::" + b + "/"), b + "/tool");
    EXPECT_EQ(platform::FindExecutable("tool", c + ":" + e), "");
    EXPECT_EQ(platform::FindExecutable("other", a), "");
    EXPECT_EQ(platform::FindExecutable("tool", ""), "");
    // A name that contains a slash is refused, although a/tool does exist below this directory.
    EXPECT_EQ(platform::FindExecutable("a/tool", d.Path().string()), "");

    // Relative and empty entries never find a tool in the current directory.
    fs::path before = fs::current_path();
    // The current directory now holds an executable called tool, so a search that honoured "." or
    // an empty entry would find it. The directory belongs to the whole process and has to be put
    // back before the scratch directory is deleted.
    fs::current_path(d.Path() / "a");
    EXPECT_EQ(platform::FindExecutable("tool", ".::a"), "");
    fs::current_path(before);
}

TEST(ClipboardToolTest, ChoiceBySessionAndPath) {
    ScratchDir d;
    // Empty files are enough here, because the test checks which tool is chosen and does not run
    // it.
    for (const char* t : {"wl-copy", "xclip", "xsel"}) d.Executable(std::string("all/") + t, "");
    d.Executable("xsel-only/xsel", "");
    d.Executable("xclip-only/xclip", "");
    auto dir = [&](const char* n) { return (d.Path() / n).string(); };

    struct Case {
        const char* wayland;
        const char* display;
        std::string path;
        const char* tool;  // empty: none
    };
    // The row with two directories puts xsel first on the path and still expects xclip, so the
    // preference between tools outranks the order of the path entries.
    const Case cases[] = {
        {"wayland-0", ":0", dir("all"), "wl-copy"},
        {"wayland-0", "", dir("all"), "wl-copy"},
        {"", ":0", dir("all"), "xclip"},                     // no Wayland: wl-copy not used
        {"wayland-0", ":0", dir("xclip-only"), "xclip"},     // Wayland with X beside it
        {"wayland-0", "", dir("xclip-only"), ""},            // X tools need $DISPLAY
        {"", ":0", dir("xsel-only"), "xsel"},
        {"", ":0", dir("xsel-only") + ":" + dir("xclip-only"), "xclip"},
        {"", "", dir("all"), ""},                            // no desktop session
        {"", ":0", "", ""},
    };
    for (const Case& c : cases) {
        ClipboardEnvironment env;
        env.waylandDisplay = c.wayland;
        env.display = c.display;
        env.path = c.path;
        auto tool = platform::ChooseClipboardTool(env);
        std::string label = std::string(c.wayland) + "|" + c.display + "|" + c.path;
        // The loop goes on to the next row here, since there is no tool whose fields could be
        // checked.
        if (*c.tool == 0) {
            EXPECT_FALSE(tool.has_value()) << label;
            continue;
        }
        ASSERT_TRUE(tool.has_value()) << label;
        EXPECT_EQ(tool->name, c.tool) << label;
        EXPECT_EQ(fs::path(tool->program).filename(), c.tool) << label;
        EXPECT_TRUE(fs::path(tool->program).is_absolute()) << label;
    }
}

TEST(ClipboardToolTest, ToolArguments) {
    ScratchDir d;
    for (const char* t : {"wl-copy", "xclip", "xsel"}) d.Executable(t, "");
    ClipboardEnvironment env;
    // One directory serves the whole test. Clearing the Wayland display moves the choice from
    // wl-copy to xclip, and deleting the xclip file moves it on to xsel, so each call has to look
    // at the environment and the disk afresh.
    env.path = d.Path().string();
    env.waylandDisplay = "wayland-0";
    auto wl = platform::ChooseClipboardTool(env);
    ASSERT_TRUE(wl);
    EXPECT_EQ(wl->clearArguments, (std::vector<std::string>{"--clear"}));
    env.waylandDisplay.clear();
    env.display = ":0";
    auto xclip = platform::ChooseClipboardTool(env);
    ASSERT_TRUE(xclip);
    EXPECT_EQ(xclip->copyArguments, (std::vector<std::string>{"-selection", "clipboard", "-in"}));
    fs::remove(d.Path() / "xclip");
    auto xsel = platform::ChooseClipboardTool(env);
    ASSERT_TRUE(xsel);
    EXPECT_EQ(xsel->copyArguments, (std::vector<std::string>{"--clipboard", "--input"}));
    EXPECT_EQ(xsel->clearArguments, (std::vector<std::string>{"--clipboard", "--clear"}));
}

TEST(ClipboardPlanTest, RouteBySessionToolAndTerminal) {
    ScratchDir d;
    d.Executable("bin/xclip", "");
    const std::string withTool = (d.Path() / "bin").string();
    const std::string noTool = (d.Path() / "none").string();
    struct Case {
        const char* display;
        std::string path;
        bool terminal;
        ClipboardRoute route;
        bool session;  // desktop session or OSC 52
    };
    // A tool counts only with a desktop session, so the fifth row, with xclip on the path but no
    // display, falls back to OSC 52. The fourth row shows that a session can be present while no
    // route exists.
    const Case cases[] = {
        {":0", withTool, true, ClipboardRoute::Tool, true},
        {":0", withTool, false, ClipboardRoute::Tool, true},
        {":0", noTool, true, ClipboardRoute::Osc52, true},   // desktop without a tool
        {":0", noTool, false, ClipboardRoute::None, true},   // ... and no terminal
        {"", withTool, true, ClipboardRoute::Osc52, true},   // over SSH, say
        {"", noTool, false, ClipboardRoute::None, false},    // nothing at all
    };
    for (const Case& c : cases) {
        ClipboardEnvironment env;
        env.display = c.display;
        env.path = c.path;
        // TERM is the same suitable value in all rows, so only the terminal flag decides whether
        // OSC 52 is possible.
        env.term = "xterm";
        env.terminalAvailable = c.terminal;
        platform::ClipboardPlan plan = platform::PlanClipboard(env);
        EXPECT_EQ(plan.route, c.route) << c.display << " " << c.path << " " << c.terminal;
        platform::SystemClipboard clipboard(env, [](std::string_view) { return true; });
        EXPECT_EQ(clipboard.SessionPresent(), c.session);
        // Services are present exactly when the plan has a route, unlike the session, which is
        // also reported for a desktop without one.
        EXPECT_EQ(clipboard.ServicesPresent(), c.route != ClipboardRoute::None);
    }
}

// A fake copy tool: appends its arguments to a log and copies its input to a file, one per
// run, so a test sees every run the layer made.
struct FakeTool {
    ScratchDir dir;
    ClipboardEnvironment env;

    explicit FakeTool(const std::string& body = "") {
        const std::string log = (dir.Path() / "runs").string();
        // The number n is the count of log lines before this run, so the first run writes input.0
        // and the second input.1; while there is no log yet, the fallback gives 0. The body comes
        // after cat, so an added exit or sleep takes effect only once the input has been read to
        // its end.
        std::string script = "#!/bin/sh\n"
                             "n=$(wc -l < '" + log + "' 2>/dev/null || echo 0)\n"
                             "echo \"$*\" >> '" + log + "'\n"
                             "cat > '" + (dir.Path() / "input.").string() + "'$n\n" + body;
        dir.Executable("bin/xclip", script);
        // Only an X display is set, which makes xclip the tool that is looked for.
        env.display = ":0";
        env.path = (dir.Path() / "bin").string();
    }
    std::string Runs() const { return ReadAll(dir.Path() / "runs"); }
    std::string Input(int n) const { return ReadAll(dir.Path() / ("input." + std::to_string(n))); }
};

TEST(SystemClipboardTest, ToolRouteRunsTheToolWithTheTextOnStdin) {
    FakeTool fake;
    platform::SystemClipboard clipboard(fake.env);
    ASSERT_TRUE(clipboard.SessionPresent());
    ASSERT_TRUE(clipboard.ServicesPresent());
    EXPECT_EQ(clipboard.Plan().route, ClipboardRoute::Tool);

    std::string text = "W: A\r\nB: B\r\n";
    text += std::string("\0\xff", 2);
    // A pipe commonly holds 64 KiB, so 300000 bytes get through only if writing goes on while the
    // tool reads.
    text += std::string(300000, 'x');  // more than a pipe holds

    ASSERT_TRUE(clipboard.Open());
    EXPECT_FALSE(clipboard.Open()) << "a second open while open is refused";
    // This tool is emptied by an ordinary copy run with no input, which is why run 0 has the same
    // arguments as run 1 and an empty input file.
    ASSERT_TRUE(clipboard.Empty());
    ASSERT_TRUE(clipboard.Close());
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.SetText(text));
    ASSERT_TRUE(clipboard.Close());
    // Closing a clipboard that is not open is reported as a failure.
    EXPECT_FALSE(clipboard.Close());

    // Two lines mean two runs, one for Empty and one for SetText; opening and closing run nothing.
    EXPECT_EQ(fake.Runs(), "-selection clipboard -in\n-selection clipboard -in\n");
    EXPECT_EQ(fake.Input(0), "");
    EXPECT_EQ(fake.Input(1), text);  // exactly the bytes, no terminating 0 added
}

TEST(SystemClipboardTest, ToolFailuresAreReported) {
    {
        FakeTool failing("exit 3\n");
        platform::SystemClipboard clipboard(failing.env);
        ASSERT_TRUE(clipboard.SessionPresent());
        ASSERT_TRUE(clipboard.Open());
        EXPECT_FALSE(clipboard.SetText("text"));
        // The failed copy leaves the clipboard open, so the close that follows still succeeds.
        EXPECT_TRUE(clipboard.Close());
    }
    {
        // A tool that never finishes is stopped after the timeout.
        FakeTool hanging("sleep 30\n");
        // The empty braces pass no terminal sink, which the tool route does not need.
        platform::SystemClipboard clipboard(hanging.env, {}, 200ms);
        ASSERT_TRUE(clipboard.SessionPresent());
        ASSERT_TRUE(clipboard.Open());
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(clipboard.SetText("text"));
        // The limit lies far above the 200 ms timeout, to allow for a slow machine, and far below
        // the 30 seconds the script would sleep.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
    {
        // The tool disappears after the route was chosen: opening fails.
        FakeTool gone;
        platform::SystemClipboard clipboard(gone.env);
        // The route is confirmed while the script still exists, so the failure below can only come
        // from a new look at the tool in Open.
        ASSERT_TRUE(clipboard.ServicesPresent());
        fs::remove(gone.dir.Path() / "bin/xclip");
        EXPECT_FALSE(clipboard.Open());
    }
}

TEST(SystemClipboardTest, RunWithInputIgnoresUnreadInputAndNeedsAFullName) {
    // The child exits at once without reading a large input: no hang, no SIGPIPE.
    EXPECT_TRUE(platform::RunWithInput("/bin/true", {}, std::string(1 << 20, 'y'), 5s));
    // A non-zero exit status counts as failure. The bare name "true" fails as well, because no
    // search along PATH takes place.
    EXPECT_FALSE(platform::RunWithInput("/bin/false", {}, "x", 5s));
    EXPECT_FALSE(platform::RunWithInput("true", {}, "x", 5s));
    EXPECT_FALSE(platform::RunWithInput("/nonexistent/tool", {}, "x", 5s));
}

TEST(SystemClipboardTest, Osc52RouteWritesThroughTheSink) {
    ClipboardEnvironment env;
    env.term = "xterm-256color";
    env.terminalAvailable = true;
    std::vector<std::string> written;
    bool sinkWorks = true;
    // The lambda holds references to the list and the flag, so the test can make the sink fail
    // halfway through without building a new clipboard.
    platform::SystemClipboard clipboard(env, [&](std::string_view b) {
        written.emplace_back(b);
        return sinkWorks;
    });
    ASSERT_TRUE(clipboard.SessionPresent());
    ASSERT_TRUE(clipboard.ServicesPresent());
    EXPECT_EQ(clipboard.Plan().route, ClipboardRoute::Osc52);
    EXPECT_FALSE(clipboard.SetText("x")) << "nothing is written before Open";
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.Empty());
    ASSERT_TRUE(clipboard.Close());
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.SetText("1. e4\r\n"));
    sinkWorks = false;
    // The sink records the bytes before it returns false, so this failed attempt still appears as
    // the third entry in the list below.
    EXPECT_FALSE(clipboard.SetText("1. e4\r\n"));
    ASSERT_TRUE(clipboard.Close());
    // The entries come from Empty, the good SetText and the failed one. The call made before Open
    // is missing, which proves that it never reached the sink.
    EXPECT_EQ(written, (std::vector<std::string>{"\x1b]52;c;\a", "\x1b]52;c;MS4gZTQNCg==\a",
                                                  "\x1b]52;c;MS4gZTQNCg==\a"}));
}

TEST(SystemClipboardTest, NoRouteNeverOpens) {
    ClipboardEnvironment env;  // no session, no terminal
    platform::SystemClipboard clipboard(env);
    EXPECT_FALSE(clipboard.SessionPresent());
    EXPECT_FALSE(clipboard.ServicesPresent());
    EXPECT_FALSE(clipboard.Open());
    // Open has failed, so the clipboard is not open and emptying it is refused too.
    EXPECT_FALSE(clipboard.Empty());
}

}  // namespace

namespace {

// Inside tmux the sequence only arrives with set-clipboard on; the answer comes from the tmux
// found on PATH (here a script printing the value).
TEST(ClipboardTmuxTest, SetClipboardDecidesWhetherOsc52IsPossible) {
    struct Case {
        const char* tmuxVariable;
        const char* script;  // nullptr: no tmux on PATH
        bool takes;
    };
    // Only a clear answer other than "on" rules the sequence out, and "external" counts as such an
    // answer. If tmux fails or cannot be found, the sequence is taken to be possible. In the last
    // row the script would say "off", so the expected true shows that it was not consulted.
    const Case cases[] = {
        {"/tmp/tmux-0/default,1,0", "echo on", true},
        {"/tmp/tmux-0/default,1,0", "echo external", false},
        {"/tmp/tmux-0/default,1,0", "echo off", false},
        {"/tmp/tmux-0/default,1,0", "echo 'unknown option'; exit 1", true},  // cannot tell
        {"/tmp/tmux-0/default,1,0", nullptr, true},
        {"", "echo off", true},  // not inside tmux: not asked
    };
    for (const Case& c : cases) {
        ScratchDir d;
        if (c.script) d.Executable("bin/tmux", std::string("#!/bin/sh\n") + c.script + "\n");
        ClipboardEnvironment env;
        env.tmux = c.tmuxVariable;
        env.term = "tmux-256color";
        env.terminalAvailable = true;
        // In the row without a script this directory does not exist, so the search for tmux finds
        // nothing.
        env.path = (d.Path() / "bin").string();
        std::string label = std::string(c.tmuxVariable) + " " + (c.script ? c.script : "-");
        EXPECT_EQ(platform::TmuxTakesOsc52(env), c.takes) << label;
        platform::ClipboardPlan plan = platform::PlanClipboard(env);
        // No display is set, so a copy tool is never an option and the plan can only be OSC 52 or
        // nothing.
        EXPECT_EQ(plan.route, c.takes ? ClipboardRoute::Osc52 : ClipboardRoute::None) << label;
    }
}

TEST(ClipboardTmuxTest, RunForOutputCollectsStandardOutput) {
    ScratchDir d;
    // The script prints its second argument first, so swapped arguments would show, and "b c" has
    // to arrive as one argument without being split at the blank. The line sent to standard error
    // must not appear in the output.
    d.Executable("say", "#!/bin/sh\necho \"$2\" \"$1\"\necho err >&2\n");
    std::string out;
    EXPECT_TRUE(platform::RunForOutput((d.Path() / "say").string(), {"a", "b c"}, out, 5s));
    EXPECT_EQ(out, "b c a\n");
    EXPECT_FALSE(platform::RunForOutput("/bin/false", {}, out, 5s));
}

}  // namespace

namespace {

TEST(ClipboardEnvironmentTest, ReadsTheProcessEnvironment) {
    struct Saved {
        const char* name;
        // The value is a copy because the setenv calls below may invalidate what getenv returned.
        // The flag keeps a variable that was unset apart from one that was set but empty.
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* n : {"WAYLAND_DISPLAY", "DISPLAY", "TMUX", "TERM", "PATH"}) {
        const char* v = std::getenv(n);
        saved.push_back({n, v ? v : "", v != nullptr});
    }
    ::setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    ::setenv("DISPLAY", ":7", 1);
    ::setenv("TMUX", "/tmp/t,2,3", 1);
    ::setenv("TERM", "xterm-kitty", 1);
    ::setenv("PATH", "/x:/y", 1);
    // The variables are read once into env and restored straight afterwards, before the checks.
    // Later tests in the same process would otherwise run with a PATH of "/x:/y".
    ClipboardEnvironment env = platform::CurrentClipboardEnvironment();
    for (const Saved& s : saved) {
        if (s.set) ::setenv(s.name, s.value.c_str(), 1);
        else ::unsetenv(s.name);
    }
    EXPECT_EQ(env.waylandDisplay, "wayland-1");
    EXPECT_EQ(env.display, ":7");
    EXPECT_EQ(env.tmux, "/tmp/t,2,3");
    EXPECT_EQ(env.term, "xterm-kitty");
    EXPECT_EQ(env.path, "/x:/y");
    EXPECT_TRUE(platform::DesktopSessionPresent(env));
}

}  // namespace
