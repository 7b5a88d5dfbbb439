#pragma once
// A backend without a terminal, for tests: events come from a script, the screen presented
// last is kept and read back as text rows and colours. When the script runs dry while the
// program waits for input, NextEvent reports Quit and Starved() turns true, so a test that
// forgot an answer ends instead of hanging.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/backend.h"

namespace forms {

class Control;

class HeadlessBackend : public Backend {
public:
    // ---- script: played in order ----
    void PushEvent(const Event& e);
    void PushKey(char32_t key, bool shift = false, bool ctrl = false, bool alt = false);
    void PushCtrl(char32_t letter) { PushKey(letter, false, true, false); }
    void PushAlt(char32_t letter) { PushKey(letter, false, false, true); }
    // Each byte of ASCII text as a key press (for typing).
    void PushText(std::string_view ascii);
    // A left press and release at a screen cell.
    void PushClick(int x, int y, int button = kLeftButton);
    void PushDoubleClick(int x, int y);
    // A click on a control, at the cell (dx, dy) of it, placed when the click is played.
    void PushClickOn(const Control& c, int dx = 0, int dy = 0);
    // Runs code when reached, inside whatever loop is waiting then (e.g. checks on a modal
    // form while it is open).
    void PushAction(std::function<void()> action);
    // Answers for the next message box (result) or input box (text; "" = cancelled). An answer
    // is taken only when a box opens while it is the next item of the script (mouse releases
    // before it are passed over).
    void PushBoxAnswer(int result);
    void PushInputAnswer(std::string text);

    std::size_t Pending() const { return script_.size(); }
    bool Starved() const { return starved_; }

    // ---- what was shown ----
    const Screen& Shown() const { return shown_; }
    std::string Row(int y) const { return shown_.RowText(y); }
    // All 25 rows joined by '\n'.
    std::string Text() const;
    const Cell& CellAt(int x, int y) const { return shown_.At(x, y); }
    int Presents() const { return presents_; }
    // Cells that differed from the previous Present (what a terminal would have to write).
    int LastChangedCells() const { return lastChanged_; }
    int Bells() const { return bells_; }
    PointerShape Pointer() const { return pointer_; }
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    const std::vector<BoxRecord>& Boxes() const { return boxes_; }

    // ---- Backend ----
    void Present(const Screen& screen) override;
    Event NextEvent(int timeoutMs) override;
    void Bell() override { ++bells_; }
    void SetPointerShape(PointerShape s) override { pointer_ = s; }
    void SetCursor(int x, int y) override {
        cursorX_ = x;
        cursorY_ = y;
    }
    std::optional<BoxAnswer> TakeBoxAnswer() override;
    void NoteBox(const BoxRecord& r) override { boxes_.push_back(r); }

private:
    struct ClickOn {
        const Control* control;
        int dx, dy;
    };
    using Item = std::variant<Event, std::function<void()>, BoxAnswer, ClickOn>;
    std::deque<Item> script_;
    Screen shown_;
    bool presentedOnce_ = false;
    int presents_ = 0;
    int lastChanged_ = 0;
    int bells_ = 0;
    bool starved_ = false;
    PointerShape pointer_ = PointerShape::Default;
    int cursorX_ = -1;
    int cursorY_ = -1;
    std::vector<BoxRecord> boxes_;
};

}  // namespace forms
