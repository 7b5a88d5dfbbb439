#pragma once
// Input events as the toolkit sees them, independent of the backend that produced them.
#include <cstdint>

namespace forms {

// Key codes: printable keys are their Unicode code point; the rest are values above the
// Unicode range. Ctrl+letter arrives as the lower-case letter with ctrl set; Alt+letter as the
// letter with alt set.
enum Key : char32_t {
    kKeyNone = 0,
    kKeyEnter = 0x110000,
    kKeyEscape,
    kKeyTab,        // Shift+Tab is kKeyTab with shift set
    kKeyBackspace,
    kKeyDelete,
    kKeyInsert,
    kKeyHome,
    kKeyEnd,
    kKeyPageUp,
    kKeyPageDown,
    kKeyUp,
    kKeyDown,
    kKeyLeft,
    kKeyRight,
    kKeyF1,  // kKeyF1 + n - 1 is Fn, up to F12
    kKeyF12 = kKeyF1 + 11,
};

enum class MouseAction : std::uint8_t {
    Press,
    Release,
    DoubleClick,  // a second press at the same cell soon after the first
    Drag,         // motion with a button held
    WheelUp,
    WheelDown,
};

// Button numbers as the toolkit's MouseDown reports them: 1 left, 2 right, 4 middle.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

struct Event {
    enum class Kind : std::uint8_t {
        None,    // nothing arrived before the timeout
        Key,
        Mouse,
        Resize,  // the backend's size changed; the screen must be presented again
        Quit,    // the backend wants the program to end (hang-up, terminate signal)
    };
    Kind kind = Kind::None;
    char32_t key = kKeyNone;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // Mouse: cell position on the 80x25 screen.
    int x = 0;
    int y = 0;
    int button = 0;
    MouseAction action = MouseAction::Press;
    // Quit: the signal that asked the program to end (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1,
    // SIGALRM, SIGPIPE), 0 for none.
    int signal = 0;

    static Event KeyPress(char32_t k, bool shift = false, bool ctrl = false, bool alt = false) {
        Event e;
        e.kind = Kind::Key;
        e.key = k;
        e.shift = shift;
        e.ctrl = ctrl;
        e.alt = alt;
        return e;
    }
    static Event Mouse(MouseAction action, int x, int y, int button = kLeftButton) {
        Event e;
        e.kind = Kind::Mouse;
        e.action = action;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
};

}  // namespace forms
