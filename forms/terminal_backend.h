#pragma once
// The backend for a real terminal. Output goes through ncursesw (terminfo, its own optimised
// cursor movement); input bytes are read straight from the terminal in raw mode and decoded by
// InputDecoder, so Ctrl+C, Ctrl+S, Ctrl+O and the rest arrive as keys.
//
// What it does for the program:
//  * 16 colours; on an 8-colour terminal the bright foregrounds are drawn bold (bright
//    backgrounds fall back to their dark half); a terminal without colours is drawn in mono
//    (reverse where the background is lighter than the text).
//  * The 80x25 screen sits at the top-left of the terminal. Only cells that differ from what is
//    already shown are handed to ncurses, and every code point passes TerminalSafe first, but
//    for a double-width character whose second cell follows it: that one is drawn over both.
//  * Mouse reporting with button-event tracking (1002) and SGR coordinates (1006); X10 reports
//    are decoded too. Both are switched off again whenever the terminal is given back.
//  * A resize (SIGWINCH) redraws at once and yields Event::Kind::Resize. While the terminal is
//    smaller than 80x25 a single line asks for a bigger window; input other than keys is
//    ignored then, and the screen comes back when the window is large enough.
//  * Ctrl+Z (and SIGTSTP) suspends: the terminal is restored, the process stops, and on resume
//    raw mode and mouse reporting return, the screen is redrawn and a Resize event follows.
//  * SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM and SIGPIPE yield Event::Kind::Quit so
//    the program can close its files and remove its private directory; a
//    second such signal, or a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), restores
//    the terminal and re-raises. The destructor and exit() restore it too.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/input_decoder.h"
#include "forms/screen.h"
#include "platform/result.h"

namespace forms {

class TerminalBackend : public Backend {
public:
    struct Options {
        int inFd = 0;                   // the terminal's input
        int outFd = 1;                  // the terminal's output
        const char* term = nullptr;     // terminal type; nullptr: $TERM
        bool handleSignals = true;      // install the signal handlers described above
    };

    // Succeeds when the terminal can be taken over; otherwise fails with why not (the input is
    // not a terminal, its settings cannot be read, its type is unknown). Changes nothing, so a
    // start can be refused before it has made anything.
    static platform::Status CheckAvailable(const Options& options);
    static platform::Status CheckAvailable() { return CheckAvailable(Options{}); }

    // Takes over the terminal. Throws std::runtime_error with a message for the user when the
    // input is not a terminal or the terminal type is unknown.
    TerminalBackend();
    explicit TerminalBackend(const Options& options);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void Present(const Screen& screen) override;
    Event NextEvent(int timeoutMs) override;
    void Bell() override;
    void SetCursor(int x, int y) override;

    // Gives the terminal back as it was found (idempotent).
    void Restore();
    bool TooSmall() const { return tooSmall_; }
    int Colors() const { return colors_; }

    // The text shown while the terminal is smaller than the screen.
    static constexpr const char* kTooSmallMessage =
        "Please enlarge the terminal to at least 80x25 characters.";
    // That text for a terminal of `cols` by `rows`: wrapped at blanks onto as many lines as
    // it needs, or shortened to what still names the size, so the size needed always shows.
    static std::vector<std::string> TooSmallLines(int cols, int rows);

private:
    void Start();
    void Resume();
    void Suspend();
    void CheckSize();
    void Repaint(bool everything);
    // wide: the cell holds a double-width character that covers the next cell too.
    void DrawCell(int x, int y, const Cell& cell, bool wide = false);
    short PairFor(int fg, int bg);
    int AttributesFor(int fg, int bg, short& pair);
    void WriteRaw(const std::string& bytes) const;
    Event HandleSignalsPending(bool& have);

    Options options_;
    void* screenHandle_ = nullptr;  // ncurses SCREEN*
    void* outFile_ = nullptr;       // FILE* ncurses writes to
    void* inFile_ = nullptr;        // FILE* ncurses was given for input (unused for reading)
    bool active_ = false;
    bool tooSmall_ = false;
    int colors_ = 0;
    int rows_ = 0, cols_ = 0;
    int cursorX_ = -1, cursorY_ = -1;
    Screen wanted_;        // the last screen the program presented
    Screen shown_;         // what ncurses has been given
    bool shownValid_ = false;
    short pairOf_[16][16] = {};
    short nextPair_ = 1;
    InputDecoder decoder_;
};

}  // namespace forms
