#include "forms/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string_view>

#include "forms/display_text.h"
#include "forms/terminal_signals.h"
#include "platform/child_groups.h"

namespace forms {
namespace {

// Switch mouse reporting on: button presses, releases and motion while a button is held
// (1002), reported with SGR coordinates (1006). Terminals without SGR fall back to X10 reports.
constexpr const char* kMouseOn = "\x1B[?1002h\x1B[?1006h";
constexpr const char* kMouseOff = "\x1B[?1006l\x1B[?1002l";

// The PC's colour order (blue before red) in curses colour numbers.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

termios gOriginal{};              // the terminal's modes as found
TerminalBackend* gActive = nullptr;  // the backend exit() must restore
bool gAtExitRegistered = false;

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Brightness order of the 16 colours, to choose reverse video on a terminal without colours.
int Lightness(int c) {
    if (c == 0) return 0;
    if (c == 8) return 1;
    if (c < 8) return c == 7 ? 3 : 2;
    return c == 15 ? 5 : 4;
}

// ncursesw writes UTF-8 only under a UTF-8 character type; take the user's, else C.UTF-8.
void UseUtf8CharacterType() {
    setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
    if (setlocale(LC_CTYPE, "C.UTF-8") == nullptr) setlocale(LC_CTYPE, "en_US.UTF-8");
}

std::string Capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

void SetRawModes(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

void RestoreAtExit() {
    if (gActive != nullptr) gActive->Restore();
}

}  // namespace

namespace {

const char* TermType(const char* given) {
    const char* term = given;
    if (term == nullptr || *term == '\0') term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') term = "xterm";
    return term;
}

std::string UnknownTermMessage(const char* term) {
    return std::string("annotrix: unknown terminal type \"") + term + "\"";
}

}  // namespace

platform::Status TerminalBackend::CheckAvailable(const Options& options) {
    if (!isatty(options.inFd)) return platform::Failure{"annotrix: the input is not a terminal"};
    termios settings{};
    if (tcgetattr(options.inFd, &settings) != 0)
        return platform::Failure{"annotrix: cannot read the terminal's settings"};
    // Looks the type up in the terminal database and lets go of the entry again.
    const char* term = TermType(options.term);
    TERMINAL* previous = cur_term;
    int status = 0;
    if (setupterm(term, options.outFd, &status) != OK) {
        set_curterm(previous);
        return platform::Failure{UnknownTermMessage(term)};
    }
    del_curterm(set_curterm(previous));
    return {};
}

TerminalBackend::TerminalBackend() : TerminalBackend(Options{}) {}

TerminalBackend::TerminalBackend(const Options& options) : options_(options) {
    if (platform::Status available = CheckAvailable(options_); !available)
        throw std::runtime_error(available.message);
    if (tcgetattr(options_.inFd, &gOriginal) != 0) {
        throw std::runtime_error("annotrix: cannot read the terminal's settings");
    }
    unsigned char erase = gOriginal.c_cc[VERASE];
    if (erase == 0 || erase == _POSIX_VDISABLE) erase = 127;
    decoder_ = InputDecoder(erase);
    UseUtf8CharacterType();
    if (options_.handleSignals) terminal_signals::Install(options_.inFd, options_.outFd, gOriginal);

    const char* term = TermType(options_.term);
    FILE* out = fdopen(dup(options_.outFd), "w");
    FILE* in = fdopen(dup(options_.inFd), "r");
    SCREEN* screen = (out && in) ? newterm(term, out, in) : nullptr;
    if (screen == nullptr) {
        if (out) std::fclose(out);
        if (in) std::fclose(in);
        if (options_.handleSignals) terminal_signals::Uninstall();
        tcsetattr(options_.inFd, TCSANOW, &gOriginal);
        throw std::runtime_error(UnknownTermMessage(term));
    }
    screenHandle_ = screen;
    outFile_ = out;
    inFile_ = in;
    set_term(screen);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    if (has_colors() && start_color() == OK) {
        colors_ = COLORS >= 16 ? 16 : 8;
    }
    terminal_signals::SetRestoreBytes(std::string(kMouseOff) + Capability("sgr0") +
                                      Capability("cnorm") + Capability("rmcup"));
    if (!gAtExitRegistered) {
        std::atexit(RestoreAtExit);
        gAtExitRegistered = true;
    }
    gActive = this;
    Start();
}

TerminalBackend::~TerminalBackend() {
    Restore();
    if (gActive == this) gActive = nullptr;
}

void TerminalBackend::Start() {
    SetRawModes(options_.inFd);
    def_prog_mode();
    active_ = true;
    CheckSize();
    Repaint(true);
    WriteRaw(kMouseOn);
}

void TerminalBackend::Restore() {
    if (!active_) return;
    active_ = false;
    WriteRaw(kMouseOff);
    curs_set(1);
    endwin();
    delscreen(static_cast<SCREEN*>(screenHandle_));
    screenHandle_ = nullptr;
    std::fclose(static_cast<FILE*>(outFile_));
    std::fclose(static_cast<FILE*>(inFile_));
    // Input the program has not read (the rest of a click, keys typed ahead) was meant for it,
    // not for the shell that gets the terminal back.
    tcflush(options_.inFd, TCIFLUSH);
    tcsetattr(options_.inFd, TCSANOW, &gOriginal);
    if (options_.handleSignals) terminal_signals::Uninstall();
}

void TerminalBackend::Suspend() {
    WriteRaw(kMouseOff);
    curs_set(1);
    endwin();
    tcsetattr(options_.inFd, TCSANOW, &gOriginal);
    // The programs it runs (an engine searching) stop with it and go on when it goes on.
    platform::StopChildGroups();
    if (options_.handleSignals) {
        terminal_signals::StopSelf();
    } else {
        raise(SIGTSTP);
    }
    platform::ContinueChildGroups();
    Resume();
}

void TerminalBackend::Resume() {
    reset_prog_mode();
    SetRawModes(options_.inFd);
    clearok(curscr, TRUE);
    CheckSize();
    Repaint(true);
    WriteRaw(kMouseOn);
}

void TerminalBackend::CheckSize() {
    winsize ws{};
    int rows = LINES, cols = COLS;
    if (ioctl(options_.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    }
    if (rows != LINES || cols != COLS) resizeterm(rows, cols);
    rows_ = rows;
    cols_ = cols;
    tooSmall_ = rows < kScreenHeight || cols < kScreenWidth;
}

void TerminalBackend::WriteRaw(const std::string& bytes) const {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(options_.outFd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal is gone; nothing more to do
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void TerminalBackend::Present(const Screen& screen) {
    wanted_ = screen;
    if (active_) Repaint(false);
}

void TerminalBackend::Repaint(bool everything) {
    if (tooSmall_) {
        erase();
        attrset(A_NORMAL);
        // (curses takes the name "lines" for a macro.)
        const std::vector<std::string> message = TooSmallLines(cols_, rows_);
        for (std::size_t y = 0; y < message.size(); ++y)
            mvaddnstr(static_cast<int>(y), 0, message[y].c_str(), cols_);
        curs_set(0);
        refresh();
        shownValid_ = false;
        return;
    }
    if (everything || !shownValid_) {
        erase();
        everything = true;
    }
    // Cells are compared as they show: a double-width character is drawn once, over both of
    // its cells, whenever either of them changed, and a half left alone becomes a blank.
    const auto shownCell = [](const Screen& screen, int x, int y) {
        Cell cell = screen.At(x, y);
        cell.ch = screen.Shown(x, y);
        return cell;
    };
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const Cell cell = shownCell(wanted_, x, y);
            if (cell.ch == kWideTail) continue;  // drawn with the character before it
            bool changed = everything || !(cell == shownCell(shown_, x, y));
            const bool wide = x + 1 < kScreenWidth && wanted_.Shown(x + 1, y) == kWideTail;
            if (wide && !changed)
                changed = !(shownCell(wanted_, x + 1, y) == shownCell(shown_, x + 1, y));
            if (changed) DrawCell(x, y, cell, wide);
        }
    }
    if (Screen::Inside(cursorX_, cursorY_)) {
        curs_set(1);
        move(cursorY_, cursorX_);
    } else {
        curs_set(0);
    }
    refresh();
    shown_ = wanted_;
    shownValid_ = true;
}

namespace {

// Breaks `text` at blanks into lines of at most `width` characters; empty when a word is
// longer than that.
std::vector<std::string> WrapAtBlanks(std::string_view text, int width) {
    std::vector<std::string> wrapped;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const std::string_view word = text.substr(i, end - i);
        if (static_cast<int>(word.size()) > width) return {};
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            wrapped.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        i = end + 1;
    }
    if (!line.empty()) wrapped.push_back(line);
    return wrapped;
}

}  // namespace

std::vector<std::string> TerminalBackend::TooSmallLines(int cols, int rows) {
    // Longest first; the last one is only the size, cut if even that does not fit.
    for (const std::string_view text : {std::string_view(kTooSmallMessage),
                                        std::string_view("Enlarge to 80x25")}) {
        std::vector<std::string> wrapped = WrapAtBlanks(text, cols);
        if (!wrapped.empty() && static_cast<int>(wrapped.size()) <= std::max(rows, 1))
            return wrapped;
    }
    return {std::string("80x25").substr(0, static_cast<std::size_t>(std::max(cols, 0)))};
}

short TerminalBackend::PairFor(int fg, int bg) {
    short& pair = pairOf_[fg & 15][bg & 15];
    if (pair == 0) {
        // Out of pairs (64-pair terminals with every combination on screen): default colours.
        if (nextPair_ >= COLOR_PAIRS) return 0;
        init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg));
        pair = nextPair_++;
    }
    return pair;
}

int TerminalBackend::AttributesFor(int fg, int bg, short& pair) {
    fg &= 15;
    bg &= 15;
    pair = 0;
    if (colors_ == 0) {
        const bool reverse = Lightness(bg) > Lightness(fg);
        const int text = reverse ? bg : fg;
        return (reverse ? A_REVERSE : 0) | (text >= 8 ? A_BOLD : 0);
    }
    if (colors_ >= 16) {
        pair = PairFor(kCursesColour[fg & 7] + (fg & 8), kCursesColour[bg & 7] + (bg & 8));
        return A_NORMAL;
    }
    pair = PairFor(kCursesColour[fg & 7], kCursesColour[bg & 7]);
    // Dark grey, the colour of whatever is disabled, is black made faint: bold black shows as
    // plain black on many terminals, which would make a disabled item look enabled.
    if (fg == 8) return A_DIM;
    return fg >= 8 ? A_BOLD : A_NORMAL;
}

void TerminalBackend::DrawCell(int x, int y, const Cell& cell, bool wide) {
    short pair = 0;
    const attr_t attributes = AttributesFor(cell.fg, cell.bg, pair);
    auto put = [&](int at, char32_t ch) {
        wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
        cchar_t c;
        setcchar(&c, text, attributes, pair, nullptr);
        mvadd_wch(y, at, &c);  // the bottom-right cell reports an error but is drawn
    };
    if (!wide) {
        put(x, TerminalSafe(cell.ch));
        return;
    }
    // ncurses moves on by the width the C library gives; where that is not two columns
    // (an older table, a locale without UTF-8) the character would shift the row, so it is
    // shown as a replacement character and a blank instead.
    if (IsDoubleCellCharacter(cell.ch) && wcwidth(static_cast<wchar_t>(cell.ch)) == 2) {
        put(x, cell.ch);
    } else {
        put(x, U'\uFFFD');
        put(x + 1, U' ');
    }
}

void TerminalBackend::Bell() {
    if (active_) beep();
}

void TerminalBackend::SetCursor(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
}

Event TerminalBackend::NextEvent(int timeoutMs) {
    const std::int64_t start = NowMs();
    // The terminal is read at least once, also with a timeout of 0: that is how a running
    // batch looks for a Cancel click or Esc between games.
    bool looked = false;
    for (;;) {
        if (!active_) return Event{Event::Kind::Quit};
        const unsigned pending = options_.handleSignals ? terminal_signals::TakePending() : 0;
        if (pending & terminal_signals::kSuspend) {
            Suspend();
            return Event{Event::Kind::Resize};
        }
        if (pending & terminal_signals::kResize) {
            CheckSize();
            Repaint(true);
            return Event{Event::Kind::Resize};
        }
        if (pending & terminal_signals::kQuit) {
            Event quit{Event::Kind::Quit};
            quit.signal = terminal_signals::QuitSignal();
            return quit;
        }

        Event e;
        while (decoder_.Pop(e)) {
            if (e.kind == Event::Kind::Key && e.key == U'z' && e.ctrl && !e.alt && !e.shift) {
                Suspend();
                return Event{Event::Kind::Resize};
            }
            // While the screen cannot be seen nothing may act on it: keys and clicks are
            // dropped until the terminal is large enough again.
            if (tooSmall_ && (e.kind == Event::Kind::Mouse || e.kind == Event::Kind::Key)) continue;
            return e;
        }

        const std::int64_t now = NowMs();
        const int expiry = decoder_.MsUntilExpiry(now);
        int wait = -1;
        if (timeoutMs >= 0) {
            const std::int64_t left = start + timeoutMs - now;
            if (left <= 0 && expiry != 0 && looked) return Event{};
            wait = static_cast<int>(left > 0 ? left : 0);
        }
        if (expiry >= 0 && (wait < 0 || expiry < wait)) wait = expiry;

        pollfd fds[2] = {{options_.inFd, POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
        const nfds_t count = fds[1].fd >= 0 && options_.handleSignals ? 2 : 1;
        const int ready = poll(fds, count, wait);
        looked = true;
        if (ready < 0 && errno != EINTR) return Event{Event::Kind::Quit};
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[4096];
            const ssize_t n = read(options_.inFd, buf, sizeof buf);
            if (n > 0) {
                decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), NowMs());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                return Event{Event::Kind::Quit};  // the terminal has gone away
            }
        }
        decoder_.Expire(NowMs());
    }
}

}  // namespace forms
