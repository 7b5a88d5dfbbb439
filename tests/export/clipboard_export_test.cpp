#include "export/clipboard_export.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using exporting::ClipboardExport;

// Records every call of a transfer; the calls named in `failing` ("open#2" is the second
// Open) report failure.
class RecordingClipboard : public platform::ClipboardLayer {
public:
    explicit RecordingClipboard(std::set<std::string> failing = {}) : failing_(std::move(failing)) {}

    bool SessionPresent() override { return Call("session"); }
    bool ServicesPresent() override { return Call("services"); }
    bool Open() override { return Call("open"); }
    bool Empty() override { return Call("empty"); }
    bool SetText(std::string_view text) override {
        data.emplace_back(text);
        return Call("set");
    }
    bool Close() override { return Call("close"); }

    std::vector<std::string> calls;
    std::vector<std::string> data;

private:
    bool Call(const std::string& name) {
        int n = 1;
        for (const auto& c : calls) n += c == name;
        calls.push_back(name);
        return failing_.count(name + "#" + std::to_string(n)) == 0;
    }
    std::set<std::string> failing_;
};

using Calls = std::vector<std::string>;
using Messages = std::vector<std::string>;

// The messages as the user reads them, each step's failure giving its own.
const std::string kNoSession = "Windows is not running now.";
const std::string kNoRoute = "No windows clipboard detected.";
const std::string kBusy = "Clipboard in use by another process.";
const std::string kFailed = "Export to Clipboard failed.";

TEST(ClipboardExportTest, CallOrderAndMessagesForEachFailure) {
    const Calls full = {"session", "services", "open", "empty", "close", "open", "set", "close"};
    struct Case {
        std::set<std::string> failing;
        Calls calls;
        Messages messages;
    };
    const Case cases[] = {
        {{}, full, {}},
        {{"session#1"}, {"session"}, {kNoSession}},
        {{"services#1"}, {"session", "services"}, {kNoRoute}},
        {{"open#1"}, {"session", "services", "open"}, {kBusy}},
        // Emptying fails: the clipboard is closed again, one message even if that fails too.
        {{"empty#1"}, {"session", "services", "open", "empty", "close"}, {kBusy}},
        {{"empty#1", "close#1"}, {"session", "services", "open", "empty", "close"}, {kBusy}},
        {{"close#1"}, {"session", "services", "open", "empty", "close"}, {kBusy}},
        // Held by another program at the second open: the text is never set.
        {{"open#2"}, {"session", "services", "open", "empty", "close", "open"}, {kBusy}},
        {{"set#1"}, full, {kFailed}},
        {{"set#1", "close#2"}, full, {kFailed, kBusy}},
        {{"close#2"}, full, {kBusy}},
    };
    for (const Case& c : cases) {
        RecordingClipboard clipboard(c.failing);
        Messages messages = ClipboardExport("text\r\n", clipboard);
        std::string label;
        for (const auto& f : c.failing) label += f + " ";
        EXPECT_EQ(clipboard.calls, c.calls) << label;
        EXPECT_EQ(messages, c.messages) << label;
        bool setCalled = clipboard.data.size() == 1;
        EXPECT_EQ(setCalled, c.calls.size() == full.size()) << label;
        if (setCalled) {
            EXPECT_EQ(clipboard.data[0], "text\r\n") << label;
        }
    }
}

// The text goes exactly as given: no terminating 0, CR LF kept, every byte value passed,
// and an empty text still reaches the clipboard as an empty text.
TEST(ClipboardExportTest, DataIsTheTextUnchanged) {
    const std::string texts[] = {
        "",
        "W: Tal, M (2700)\r\nB: Fischer, R\r\n",
        std::string("a\0b\xff\r\n", 6),
        std::string(70000, 'x'),
    };
    for (const std::string& text : texts) {
        RecordingClipboard clipboard;
        EXPECT_TRUE(ClipboardExport(text, clipboard).empty());
        ASSERT_EQ(clipboard.data.size(), 1u);
        EXPECT_EQ(clipboard.data[0].size(), text.size());
        EXPECT_EQ(clipboard.data[0], text);
    }
}

// Through the real layer over the OSC 52 route: the terminal receives the emptying sequence
// and then the text's sequence; a terminal write failure is the write-failed message.
TEST(ClipboardExportTest, OverTheTerminalRoute) {
    platform::ClipboardEnvironment env;
    env.term = "tmux-256color";
    env.terminalAvailable = true;
    std::vector<std::string> written;
    bool accept = true;
    platform::SystemClipboard clipboard(env, [&](std::string_view bytes) {
        written.emplace_back(bytes);
        return accept;
    });
    EXPECT_TRUE(ClipboardExport("1-0\r\n", clipboard).empty());
    EXPECT_EQ(written, (std::vector<std::string>{"\x1b]52;c;\a", "\x1b]52;c;MS0wDQo=\a"}));

    platform::SystemClipboard refusing(env, [&](std::string_view) { return false; });
    EXPECT_EQ(ClipboardExport("x", refusing), (Messages{kBusy}));  // the emptying write fails

    platform::ClipboardEnvironment nothing;
    platform::SystemClipboard none(nothing);
    EXPECT_EQ(ClipboardExport("x", none), (Messages{kNoSession}));
    nothing.display = ":0";
    nothing.path = "/nonexistent";
    platform::SystemClipboard desktopOnly(nothing);
    EXPECT_EQ(ClipboardExport("x", desktopOnly), (Messages{kNoRoute}));
}

}  // namespace
