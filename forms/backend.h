#pragma once
// What the toolkit needs from a display: present the screen, deliver input, ring the bell.
// TerminalBackend (ncursesw) serves users; HeadlessBackend serves tests.
#include <optional>

#include "forms/event.h"
#include "forms/screen.h"

namespace forms {

// Mouse pointer shapes the program asks for: 0 default, 10 up arrow (pick a target),
// 12 no-drop (the move was refused). Terminals cannot change the pointer; backends show what
// they can.
enum class PointerShape { Default = 0, UpArrow = 10, NoDrop = 12 };

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the screen. Only cells that differ from what is already shown need be written.
    virtual void Present(const Screen& screen) = 0;
    // Waits up to timeoutMs (negative: without limit) for the next event.
    virtual Event NextEvent(int timeoutMs) = 0;
    // Terminal bell, used for refused steps and the success signal.
    virtual void Bell() = 0;
    virtual void SetPointerShape(PointerShape) {}
    // Places the text cursor on a cell, or hides it (x < 0).
    virtual void SetCursor(int /*x*/, int /*y*/) {}
};

}  // namespace forms
