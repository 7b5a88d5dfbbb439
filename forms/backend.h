#pragma once
// What the toolkit needs from a display: present the screen, deliver input, ring the bell.
// TerminalBackend (ncursesw) serves users; HeadlessBackend serves tests.
#include <optional>
#include <string>

#include "forms/event.h"
#include "forms/screen.h"

namespace forms {

// Mouse pointer shapes the program asks for: 0 default, 10 up arrow (pick a target),
// 12 no-drop (the move was refused). Terminals cannot change the pointer; backends show what
// they can.
enum class PointerShape { Default = 0, UpArrow = 10, NoDrop = 12 };

// A scripted answer to the next message box (result) or input box (text; cancelled gives "").
struct BoxAnswer {
    int result = 0;
    std::string text;
};

// What a message or input box showed and how it was answered (kept by test backends).
struct BoxRecord {
    bool input = false;   // input box (true) or message box
    std::string title;    // as shown (the default title when none was given)
    std::string text;     // message, or the input box's prompt
    int kind = 0;         // message box kind
    std::string defaultText;  // input box's proposed answer
    int result = 0;       // message box result
    std::string answer;   // input box answer
};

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
    // Test backends answer boxes from their script; a terminal leaves them to the user.
    virtual std::optional<BoxAnswer> TakeBoxAnswer() { return std::nullopt; }
    virtual void NoteBox(const BoxRecord&) {}
};

}  // namespace forms
