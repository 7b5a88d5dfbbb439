#pragma once
// Turns the raw bytes a terminal sends into toolkit events. Pure: no terminal, no clock of its
// own — the caller passes the time with each call, so tests can feed byte strings and times.
//
// Keys understood:
//  * printable UTF-8 characters (the code point; Shift is not reported for letters, 'A' is 'A');
//  * CR → Enter, Tab → Tab, ESC [ Z → Shift+Tab, the terminal's erase character → Backspace
//    (127 otherwise is Backspace too); other C0 bytes → Ctrl+letter (1 → Ctrl+a … 26 → Ctrl+z,
//    so Ctrl+H is byte 8 when the erase character is 127; Ctrl+I and Ctrl+M cannot be told from
//    Tab and Enter), 0 → Ctrl+Space, 28..31 → Ctrl+\ ] ^ _;
//  * a lone ESC → Escape once no further byte follows within kEscapeTimeoutMs;
//    ESC followed by a key → that key with Alt;
//  * arrows, Home, End, Insert, Delete, PageUp, PageDown and F1..F12 in the xterm forms
//    (CSI A, SS3 A, CSI 1;mod A, CSI n~, CSI n;mod~, SS3 P..S, CSI 1;mod P..S), the tmux forms
//    (the same as xterm for a TERM of screen/tmux), the Linux console forms (CSI [A..E for
//    F1..F5, CSI 1~ / 4~ for Home / End) and rxvt's CSI 7~ / 8~ and CSI n^ / n@ (Ctrl);
//    modifier values 2..16 set Shift, Alt and Ctrl; CSI u and xterm's CSI 27;mod;code~ give
//    keys with modifiers;
//  * mouse: SGR reports (CSI < b;x;y M or m) and X10/normal reports (CSI M b x y), both always
//    accepted: press, release, drag (motion with a button held), wheel up/down. A press of the
//    same button on the same cell within kDoubleClickMs of the previous press is reported as
//    MouseAction::DoubleClick instead of Press. Positions are 0-based cells.
//
// Anything else — unknown final bytes, focus reports, broken sequences (a control byte inside a
// CSI, a sequence longer than kMaxSequence), incomplete sequences that time out — is dropped;
// the byte that broke a sequence is decoded afresh, so no following key is lost.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "forms/event.h"

namespace forms {

class InputDecoder {
public:
    static constexpr int kEscapeTimeoutMs = 40;    // a lone ESC is the Escape key after this
    static constexpr int kSequenceTimeoutMs = 300;  // a started sequence is given up after this
    static constexpr int kDoubleClickMs = 400;
    static constexpr std::size_t kMaxSequence = 40;

    // eraseChar is the terminal's own backspace code (termios VERASE): 127 or 8.
    explicit InputDecoder(unsigned char eraseChar = 127) : erase_(eraseChar) {}

    // Adds bytes that arrived at nowMs and decodes every complete event in them.
    void Feed(std::string_view bytes, std::int64_t nowMs);
    // Resolves input left incomplete once its time is up (a lone ESC becomes Escape).
    void Expire(std::int64_t nowMs);
    // Milliseconds until Expire has something to resolve, or -1 when nothing is pending.
    int MsUntilExpiry(std::int64_t nowMs) const;

    bool HasEvent() const { return !events_.empty(); }
    // Takes the oldest decoded event; false when there is none.
    bool Pop(Event& out);

private:
    enum class Step { Done, NeedMore };
    void Decode(std::int64_t nowMs, bool timedOut);
    Step DecodeOne(std::string_view buf, bool timedOut, std::int64_t nowMs, std::size_t& used);
    Step DecodeEscape(std::string_view buf, bool timedOut, std::int64_t nowMs, std::size_t& used);
    Step DecodeCsi(std::string_view buf, bool timedOut, std::int64_t nowMs, std::size_t& used);
    Step DecodeSs3(std::string_view buf, bool timedOut, std::size_t& used);
    Step DecodePlain(std::string_view buf, bool timedOut, std::size_t& used, bool alt);
    void FinishCsi(std::string_view params, char final, std::int64_t nowMs);
    void MouseReport(int code, int x, int y, bool release, std::int64_t nowMs);
    void PushKey(char32_t key, int modifier);
    void PushCodeKey(int code, int modifier);
    void Push(const Event& e) { events_.push_back(e); }

    unsigned char erase_;
    std::string pending_;
    std::int64_t lastByteMs_ = 0;
    std::deque<Event> events_;
    // Double-click detection and the button an X10 release refers to.
    std::int64_t lastPressMs_ = -1'000'000;
    int lastPressX_ = -1, lastPressY_ = -1, lastPressButton_ = 0;
    bool lastWasDouble_ = false;
    bool discardingCsi_ = false;
    int heldButton_ = kLeftButton;
};

}  // namespace forms
