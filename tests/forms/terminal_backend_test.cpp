// The terminal backend on a pseudo-terminal: what it writes and what it reads.
#include "forms/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "forms/display_text.h"

namespace forms {
namespace {

// Runs TerminalBackend on the slave side of a pseudo-terminal while the test holds the master
// side: Output reads what the backend wrote, and Type sends bytes as a keyboard or mouse would.
// SetUp opens the pair and sets the size but leaves Start to the test, which can first shrink the
// terminal or note its modes. Output takes away what it returns, so a call right after Start
// discards the start-up sequences and leaves only the bytes under test for the next call. The line
// wrapping of the size message is checked without a terminal.
class TerminalBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        // The slave side can be opened only after grantpt and unlockpt. O_NOCTTY keeps the pair
        // from becoming the controlling terminal of the test process.
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        Resize(kScreenWidth, kScreenHeight);
        // Without O_NONBLOCK the read loop in Output would wait forever once the written bytes
        // were used up; with it, read returns -1 and the loop ends.
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override {
        // The backend goes first because it works on slave_, which must still be open while it
        // shuts down. The descriptors are tested because TearDown also runs when SetUp failed
        // halfway, and one may still be -1.
        backend_.reset();
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    void Resize(int cols, int rows) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        ioctl(slave_, TIOCSWINSZ, &ws);
    }
    // The terminal type is a parameter because the number of colours follows from it: "xterm"
    // gives 8.
    void Start(const char* term = "xterm-256color") {
        TerminalBackend::Options o;
        o.inFd = slave_;
        o.outFd = slave_;
        o.term = term;
        o.handleSignals = false;
        backend_ = std::make_unique<TerminalBackend>(o);
    }
    std::string Output() {
        std::string out;
        char buf[65536];
        ssize_t n;
        while ((n = read(master_, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
        return out;
    }
    void Type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    int master_ = -1, slave_ = -1;
    std::unique_ptr<TerminalBackend> backend_;
};

TEST_F(TerminalBackendTest, ControlCodesInCellsNeverReachTheTerminal) {
    Start();
    Output();  // the start-up clear and mode settings
    Screen s;
    const std::string hostile = "\x1B[2J\x07\x1B]0;title\x07\x08\x7F\x0D\x0A";
    // The first row takes the path of ordinary text, where DisplayCodePoints turns control codes
    // into glyphs: ESC becomes U+2190, the bytes E2 86 90 looked for below.
    const std::u32string cells = DisplayCodePoints(hostile);
    for (std::size_t i = 0; i < cells.size(); ++i) s.Put(static_cast<int>(i), 3, cells[i], 7, 0);
    // Code points put into cells directly, bypassing the display rule, meet the last guard.
    const char32_t raw[] = {0x1B, 0x07, 0x9B, 0x7F, 0x08, 0x0D};
    for (int i = 0; i < 6; ++i) s.Put(i, 5, raw[i], 7, 0);
    backend_->Present(s);
    const std::string out = Output();
    EXPECT_NE(out.find("\xE2\x86\x90[2J"), std::string::npos) << "ESC drawn as its arrow glyph";
    EXPECT_EQ(out.find('\x07'), std::string::npos);
    EXPECT_EQ(out.find('\x08'), std::string::npos);
    EXPECT_EQ(out.find('\x7F'), std::string::npos);
    EXPECT_EQ(out.find("\x1B]"), std::string::npos);
    // The backend's own cursor moves and colours start with ESC too, so the checks look for whole
    // sequences rather than the single byte. The earlier Output call matters here, as the start-up
    // clear would match.
    EXPECT_EQ(out.find("\x1B[2J"), std::string::npos);
    // The raw code point 0x9B would be written in UTF-8 as C2 9B, so that pair is what must be
    // absent.
    EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos);
}

TEST_F(TerminalBackendTest, OnlyChangedCellsAreWritten) {
    Start();
    Screen s;
    for (int x = 0; x < kScreenWidth; ++x) s.Put(x, 10, U'#', 14, 1);
    backend_->Present(s);
    const std::size_t full = Output().size();
    backend_->Present(s);
    EXPECT_LT(Output().size(), 16u) << "nothing changed";
    s.Put(40, 12, U'\u265E', 15, 0);
    backend_->Present(s);
    const std::string one = Output();
    EXPECT_NE(one.find("\xE2\x99\x9E"), std::string::npos);
    // One cursor move, the colour, the glyph, and ncurses' attribute reset at the end.
    EXPECT_LT(one.size(), 64u) << ::testing::PrintToString(one);
    EXPECT_EQ(one.find('#'), std::string::npos) << "unchanged cells rewritten";
    // Terminal positions count from 1 and name the row first, so cell x 40, y 12 is addressed as
    // 13;41.
    EXPECT_NE(one.find("\x1B[13;41H"), std::string::npos) << ::testing::PrintToString(one);
    // The first Present had 80 cells to draw, which shows that the small counts above do not come
    // from a backend that writes nothing.
    EXPECT_GT(full, 80u);
}

// A double-width character goes to the terminal once, covering both its cells, so the text
// after it stays in its column; when one half is overwritten the other is drawn as a blank.
TEST_F(TerminalBackendTest, ADoubleWidthCharacterIsWrittenOnceOverItsTwoCells) {
    Start();
    Output();
    Screen s;
    s.Put(10, 3, U'\u4E01', 7, 0);
    s.Put(11, 3, kWideTail, 7, 0);
    s.Put(12, 3, U'z', 7, 0);
    s.Put(79, 4, U'\u4E01', 7, 0);  // no second cell on the screen: a blank
    backend_->Present(s);
    const std::string out = Output();
    // The z follows the three bytes of U+4E01 directly, so nothing is written for the tail cell in
    // column 11.
    EXPECT_NE(out.find("\xE4\xB8\x81z"), std::string::npos) << ::testing::PrintToString(out);
    // Equal first and last positions mean a single occurrence, which also proves that the
    // character in column 79 was not written.
    EXPECT_EQ(out.find("\xE4\xB8\x81"), out.rfind("\xE4\xB8\x81")) << "written once";

    // Only the tail is replaced; the first half still stands in column 10 of the screen, yet it
    // must be drawn as a blank before the x.
    s.Put(11, 3, U'x', 7, 0);
    backend_->Present(s);
    const std::string half = Output();
    EXPECT_NE(half.find(" x"), std::string::npos) << ::testing::PrintToString(half);
    EXPECT_EQ(half.find("\xE4\xB8\x81"), std::string::npos);
}

TEST_F(TerminalBackendTest, RawInputDeliversControlKeysAndMouse) {
    Start();
    Output();
    // Ctrl+C, Ctrl+S and Ctrl+O, the Up key, then a press of the left mouse button at column 3,
    // row 2, counted from 1, hence x 2 and y 1 below. In a terminal's usual mode Ctrl+C would
    // raise a signal and Ctrl+S would stop the output instead of arriving as keys.
    Type("\x03\x13\x0F\x1B[A\x1B[<0;3;2M");
    const char32_t keys[] = {U'c', U's', U'o'};
    for (char32_t k : keys) {
        const Event e = backend_->NextEvent(1000);
        ASSERT_EQ(e.kind, Event::Kind::Key);
        EXPECT_EQ(e.key, k);
        EXPECT_TRUE(e.ctrl);
    }
    EXPECT_EQ(backend_->NextEvent(1000).key, kKeyUp);
    const Event m = backend_->NextEvent(1000);
    ASSERT_EQ(m.kind, Event::Kind::Mouse);
    EXPECT_EQ(m.x, 2);
    EXPECT_EQ(m.y, 1);
    EXPECT_EQ(backend_->NextEvent(20).kind, Event::Kind::None);
    // ESC also begins the sequences for arrows and the mouse, so it can count as the Escape key
    // only when nothing follows it.
    Type("\x1B");
    EXPECT_EQ(backend_->NextEvent(500).key, kKeyEscape);
}

TEST_F(TerminalBackendTest, ATimeoutOfZeroStillReadsWhatWasTyped) {
    // A running batch looks for Cancel with NextEvent(0): input already typed must come back.
    Start();
    Output();
    EXPECT_EQ(backend_->NextEvent(0).kind, Event::Kind::None);
    Type("q\x1B[<0;3;2M");
    usleep(20000);  // let the bytes reach the slave side
    const Event key = backend_->NextEvent(0);
    ASSERT_EQ(key.kind, Event::Kind::Key);
    EXPECT_EQ(key.key, U'q');
    EXPECT_EQ(backend_->NextEvent(0).kind, Event::Kind::Mouse);
    EXPECT_EQ(backend_->NextEvent(0).kind, Event::Kind::None);
}

TEST_F(TerminalBackendTest, RestoresTheTerminalModesAndMouse) {
    termios before{};
    tcgetattr(slave_, &before);
    Start();
    termios during{};
    tcgetattr(slave_, &during);
    // Input must arrive byte by byte, without echo and without control keys raising signals. IXON
    // off lets Ctrl+S through, and ICRNL off keeps Enter's carriage return from turning into a
    // line feed.
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_NE(Output().find("\x1B[?1006h"), std::string::npos);
    backend_->Restore();
    termios after{};
    tcgetattr(slave_, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    // Start-up output was already taken by the Output call above, so these mode resets come from
    // Restore. They switch off the SGR mouse format (1006) and button tracking (1002).
    EXPECT_NE(Output().find("\x1B[?1006l\x1B[?1002l"), std::string::npos);
}

TEST_F(TerminalBackendTest, SmallTerminalShowsOneLineUntilEnlarged) {
    Resize(60, 20);
    Start();
    Screen s;
    s.Put(0, 0, U'Q', 7, 0);
    backend_->Present(s);
    EXPECT_TRUE(backend_->TooSmall());
    const std::string small = Output();
    EXPECT_NE(small.find("at least 80x25"), std::string::npos);
    EXPECT_EQ(small.find('Q'), std::string::npos);
}

TEST_F(TerminalBackendTest, KeysAndClicksAreDroppedWhileTooSmall) {
    Resize(60, 20);
    Start();
    ASSERT_TRUE(backend_->TooSmall());
    Type("\x0f\r");              // Ctrl+O, Enter
    Type("\x1b[<0;5;5M\x1b[<0;5;5m");  // a click
    // Four inputs were typed: Ctrl+O, Enter, the press and the release. Five calls leave one to
    // spare, so an event that was merely delayed by the others would show.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(backend_->NextEvent(20).kind, Event::Kind::None);
}

TEST(TerminalBackendText, TheSizeNeededAlwaysShowsWhenTooSmall) {
    struct Case {
        int cols, rows;
        std::vector<std::string> lines;
    } cases[] = {
        {79, 24, {"Please enlarge the terminal to at least 80x25 characters."}},
        {40, 10, {"Please enlarge the terminal to at least", "80x25 characters."}},
        {20, 10, {"Please enlarge the", "terminal to at least", "80x25 characters."}},
        {20, 2, {"Enlarge to 80x25"}},
        {10, 2, {"Enlarge to", "80x25"}},
        {10, 1, {"80x25"}},
        {3, 1, {"80x"}},
    };
    // The full sentence is used while its wrapped lines fit the height. At 20 columns it needs
    // three lines, so with two rows the short text takes over; at 10x1 only the size is left, and
    // at 3 columns that is cut to "80x".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
        const std::vector<std::string> lines = TerminalBackend::TooSmallLines(c.cols, c.rows);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), c.cols);
    }
}

TEST_F(TerminalBackendTest, DarkGreyIsFaintOnEightColourTerminals) {
    Start("xterm");
    ASSERT_EQ(backend_->Colors(), 8);
    Output();
    Screen s;
    s.Put(0, 0, U'D', 8, 7);   // dark grey on grey: a disabled menu item
    backend_->Present(s);
    const std::string out = Output();
    // SGR 2 (faint), alone or after other attributes; never SGR 1 (bold).
    EXPECT_TRUE(std::regex_search(out, std::regex("\x1b\\[([0-9]*;)*2m"))) << out;
    // The pattern wants the 1 to be a parameter of its own, so a colour code such as 31 is not
    // mistaken for bold.
    EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[([0-9]*;)*1m"))) << out;
}

}  // namespace
}  // namespace forms
