#include "forms/input_decoder.h"

#include <vector>

namespace forms {
namespace {

constexpr unsigned char kEsc = 0x1B;

// Applies an xterm modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta) to an event.
void ApplyModifier(Event& e, int modifier) {
    if (modifier < 2) return;
    const int bits = modifier - 1;
    if (bits & 1) e.shift = true;
    if (bits & (2 | 8)) e.alt = true;
    if (bits & 4) e.ctrl = true;
}

// Splits "1;5" into numbers; an empty field is 0. False when a field is not a number.
bool ParseNumbers(std::string_view text, std::vector<int>& out) {
    out.assign(1, 0);
    for (char c : text) {
        if (c == ';' || c == ':') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (out.back() > 100000) return false;
            out.back() = out.back() * 10 + (c - '0');
        } else {
            return false;
        }
    }
    return true;
}

// The key a CSI n~ sequence names.
char32_t TildeKey(int n) {
    switch (n) {
        case 1: case 7: return kKeyHome;
        case 2: return kKeyInsert;
        case 3: return kKeyDelete;
        case 4: case 8: return kKeyEnd;
        case 5: return kKeyPageUp;
        case 6: return kKeyPageDown;
        case 11: case 12: case 13: case 14: case 15: return kKeyF1 + (n - 11);
        case 17: case 18: case 19: case 20: case 21: return kKeyF1 + 5 + (n - 17);
        case 23: case 24: return kKeyF1 + 10 + (n - 23);
        default: return kKeyNone;
    }
}

// The key a final letter names after CSI or SS3 (arrows, Home/End, F1..F4, keypad Enter).
char32_t LetterKey(char final) {
    switch (final) {
        case 'A': return kKeyUp;
        case 'B': return kKeyDown;
        case 'C': return kKeyRight;
        case 'D': return kKeyLeft;
        case 'H': return kKeyHome;
        case 'F': return kKeyEnd;
        case 'P': return kKeyF1;
        case 'Q': return kKeyF1 + 1;
        case 'R': return kKeyF1 + 2;
        case 'S': return kKeyF1 + 3;
        case 'M': return kKeyEnter;
        default: return kKeyNone;
    }
}

int Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

void InputDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
    if (bytes.empty()) return;
    // Input left incomplete earlier and not completed in time is resolved first, so an ESC
    // typed long ago does not combine with this key.
    if (!pending_.empty() && MsUntilExpiry(nowMs) == 0) Decode(nowMs, true);
    pending_.append(bytes);
    lastByteMs_ = nowMs;
    Decode(nowMs, false);
}

void InputDecoder::Expire(std::int64_t nowMs) {
    if (MsUntilExpiry(nowMs) == 0) Decode(nowMs, true);
}

int InputDecoder::MsUntilExpiry(std::int64_t nowMs) const {
    if (pending_.empty()) return -1;
    const bool loneEscape = pending_.size() == 1 && static_cast<unsigned char>(pending_[0]) == kEsc;
    const std::int64_t due = lastByteMs_ + (loneEscape ? kEscapeTimeoutMs : kSequenceTimeoutMs);
    return due <= nowMs ? 0 : static_cast<int>(due - nowMs);
}

bool InputDecoder::Pop(Event& out) {
    if (events_.empty()) return false;
    out = events_.front();
    events_.pop_front();
    return true;
}

void InputDecoder::Decode(std::int64_t nowMs, bool timedOut) {
    std::size_t start = 0;
    while (start < pending_.size()) {
        if (discardingCsi_) {
            // The rest of an over-long sequence: parameters go, its final byte ends it.
            const unsigned char c = static_cast<unsigned char>(pending_[start]);
            if (c >= 0x20 && c <= 0x7E) ++start;
            if (c < 0x20 || c > 0x3F) discardingCsi_ = false;
            continue;
        }
        std::size_t used = 0;
        const std::string_view rest = std::string_view(pending_).substr(start);
        if (DecodeOne(rest, timedOut, nowMs, used) == Step::NeedMore) break;
        start += used > 0 ? used : 1;
    }
    pending_.erase(0, start);
}

// A key reported by its character code (CSI code;mod u, CSI 27;mod;code ~). Only codes that
// are characters a user can type become keys: no C1 controls, no surrogate halves.
void InputDecoder::PushCodeKey(int code, int modifier) {
    if (code == 9) PushKey(kKeyTab, modifier);
    else if (code == 13) PushKey(kKeyEnter, modifier);
    else if (code == 27) PushKey(kKeyEscape, modifier);
    else if (code == 127 || code == 8) PushKey(kKeyBackspace, modifier);
    else if (code >= 160 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
        PushKey(static_cast<char32_t>(code), modifier);
    } else if (code >= 32 && code < 127) {
        PushKey(static_cast<char32_t>(code), modifier);
    }
}

void InputDecoder::PushKey(char32_t key, int modifier) {
    Event e = Event::KeyPress(key);
    ApplyModifier(e, modifier);
    Push(e);
}

InputDecoder::Step InputDecoder::DecodeOne(std::string_view buf, bool timedOut,
                                           std::int64_t nowMs, std::size_t& used) {
    if (static_cast<unsigned char>(buf[0]) == kEsc) return DecodeEscape(buf, timedOut, nowMs, used);
    return DecodePlain(buf, timedOut, used, false);
}

// One key that is not an escape sequence: a control byte or a UTF-8 character.
InputDecoder::Step InputDecoder::DecodePlain(std::string_view buf, bool timedOut,
                                             std::size_t& used, bool alt) {
    const unsigned char b = static_cast<unsigned char>(buf[0]);
    used = 1;
    Event e;
    if (b == erase_ || b == 127) {
        e = Event::KeyPress(kKeyBackspace);
    } else if (b == '\r') {
        e = Event::KeyPress(kKeyEnter);
    } else if (b == '\t') {
        e = Event::KeyPress(kKeyTab);
    } else if (b == 0) {
        e = Event::KeyPress(U' ', false, true);
    } else if (b < 27) {
        e = Event::KeyPress(U'a' + (b - 1), false, true);
    } else if (b == kEsc) {
        e = Event::KeyPress(kKeyEscape);
    } else if (b < 32) {
        e = Event::KeyPress(U"\\]^_"[b - 28], false, true);
    } else if (b < 0x80) {
        e = Event::KeyPress(b);
    } else {
        const int length = Utf8Length(b);
        if (length == 0) return Step::Done;  // not a lead byte: dropped
        if (buf.size() < static_cast<std::size_t>(length)) {
            return timedOut ? Step::Done : Step::NeedMore;  // timed out: lead byte dropped
        }
        char32_t cp = b & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(buf[i]);
            if ((c & 0xC0) != 0x80) return Step::Done;  // broken: decode the next byte afresh
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        used = length;
        if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
            (cp >= 0x80 && cp < 0xA0)) {
            return Step::Done;
        }
        e = Event::KeyPress(cp);
    }
    e.alt = e.alt || alt;
    Push(e);
    return Step::Done;
}

InputDecoder::Step InputDecoder::DecodeEscape(std::string_view buf, bool timedOut,
                                              std::int64_t nowMs, std::size_t& used) {
    if (buf.size() == 1) {
        if (!timedOut) return Step::NeedMore;
        used = 1;
        PushKey(kKeyEscape, 0);
        return Step::Done;
    }
    const unsigned char next = static_cast<unsigned char>(buf[1]);
    if (next == '[' || next == 'O') {
        const Step step = next == '[' ? DecodeCsi(buf, timedOut, nowMs, used)
                                      : DecodeSs3(buf, timedOut, used);
        if (step == Step::NeedMore && timedOut) {
            // Nothing completed the sequence in time. ESC [ or ESC O alone was Alt+[ or Alt+O;
            // anything longer was a broken sequence and is dropped.
            if (buf.size() == 2) PushKey(next, 3);
            used = buf.size();
            return Step::Done;
        }
        return step;
    }
    if (next == kEsc) {
        // ESC ESC: the first is the Escape key (or Alt held with a key that sends ESC).
        used = 1;
        PushKey(kKeyEscape, 0);
        return Step::Done;
    }
    // ESC followed by a key: that key with Alt.
    std::size_t inner = 0;
    const Step step = DecodePlain(buf.substr(1), timedOut, inner, true);
    if (step == Step::NeedMore) return Step::NeedMore;
    used = 1 + inner;
    return Step::Done;
}

InputDecoder::Step InputDecoder::DecodeSs3(std::string_view buf, bool timedOut, std::size_t& used) {
    // ESC O [modifier digits] final
    std::size_t i = 2;
    int modifier = 0;
    while (i < buf.size() && buf[i] >= '0' && buf[i] <= '9' && i < 6) {
        modifier = modifier * 10 + (buf[i] - '0');
        ++i;
    }
    (void)timedOut;
    if (i >= buf.size()) return Step::NeedMore;
    const char final = buf[i];
    if (final < 0x40 || final > 0x7E) {
        used = i;  // broken: the offending byte is decoded afresh
        return Step::Done;
    }
    used = i + 1;
    const char32_t key = LetterKey(final);
    if (key != kKeyNone) PushKey(key, modifier);
    return Step::Done;
}

InputDecoder::Step InputDecoder::DecodeCsi(std::string_view buf, bool timedOut,
                                           std::int64_t nowMs, std::size_t& used) {
    (void)timedOut;
    // Linux console F1..F5: ESC [ [ A..E
    if (buf.size() >= 3 && buf[2] == '[') {
        if (buf.size() < 4) return Step::NeedMore;
        used = 4;
        if (buf[3] >= 'A' && buf[3] <= 'E') {
            PushKey(kKeyF1 + (buf[3] - 'A'), 0);
        } else if (static_cast<unsigned char>(buf[3]) < 0x20) {
            used = 3;
        }
        return Step::Done;
    }
    // X10 / normal mouse: ESC [ M b x y, three raw bytes offset by 32.
    if (buf.size() >= 3 && buf[2] == 'M') {
        if (buf.size() < 6) return Step::NeedMore;
        used = 6;
        const int code = static_cast<unsigned char>(buf[3]) - 32;
        const int x = static_cast<unsigned char>(buf[4]) - 33;
        const int y = static_cast<unsigned char>(buf[5]) - 33;
        if (code >= 0 && x >= 0 && y >= 0) {
            const bool release = (code & 3) == 3 && (code & 64) == 0;
            MouseReport(code, x, y, release, nowMs);
        }
        return Step::Done;
    }
    // General form: parameter bytes 0x30..0x3F, intermediates 0x20..0x2F, one final 0x40..0x7E.
    std::size_t i = 2;
    while (i < buf.size()) {
        const unsigned char c = static_cast<unsigned char>(buf[i]);
        if (c >= 0x40 && c <= 0x7E) {
            used = i + 1;
            FinishCsi(buf.substr(2, i - 2), static_cast<char>(c), nowMs);
            return Step::Done;
        }
        if (c < 0x20 || c > 0x7E) {
            used = i;  // broken: drop what came before, decode this byte afresh
            return Step::Done;
        }
        if (i >= kMaxSequence) {
            used = i;  // far too long for any key or mouse report: drop it to its final byte
            discardingCsi_ = true;
            return Step::Done;
        }
        ++i;
    }
    return Step::NeedMore;
}

void InputDecoder::FinishCsi(std::string_view params, char final, std::int64_t nowMs) {
    if (!params.empty() && params[0] == '<') {  // SGR mouse
        std::vector<int> n;
        if ((final == 'M' || final == 'm') && ParseNumbers(params.substr(1), n) && n.size() == 3 &&
            n[1] >= 1 && n[2] >= 1) {
            MouseReport(n[0], n[1] - 1, n[2] - 1, final == 'm', nowMs);
        }
        return;
    }
    std::vector<int> n;
    if (!ParseNumbers(params, n)) return;  // private or intermediate forms we do not use
    const int modifier = n.size() >= 2 ? n[1] : 0;
    if (final == '~') {
        if (n[0] == 27 && n.size() == 3) {  // xterm modifyOtherKeys: CSI 27;mod;code~
            PushCodeKey(n[2], modifier);
            return;
        }
        const char32_t key = TildeKey(n[0]);
        if (key != kKeyNone) PushKey(key, modifier);
        return;
    }
    if (final == '^' || final == '@') {  // rxvt: CSI n^ is Ctrl, CSI n@ Ctrl+Shift
        const char32_t key = TildeKey(n[0]);
        if (key != kKeyNone) PushKey(key, final == '^' ? 5 : 6);
        return;
    }
    if (final == 'u') {  // CSI code;mod u
        PushCodeKey(n[0], modifier);
        return;
    }
    if (final == 'Z') {
        PushKey(kKeyTab, 2);  // Shift+Tab
        return;
    }
    if (final == 'M') return;  // a keypad Enter needs SS3; CSI M without bytes is not a key
    const char32_t key = LetterKey(final);
    if (key != kKeyNone && n.size() <= 2) PushKey(key, modifier);
}

void InputDecoder::MouseReport(int code, int x, int y, bool release, std::int64_t nowMs) {
    Event e;
    e.kind = Event::Kind::Mouse;
    e.x = x;
    e.y = y;
    e.shift = (code & 4) != 0;
    e.alt = (code & 8) != 0;
    e.ctrl = (code & 16) != 0;
    const int low = code & 3;
    static constexpr int kButtons[] = {kLeftButton, kMiddleButton, kRightButton, 0};
    if (code & 128) return;  // buttons 8..11: not used
    if (code & 64) {
        if (release) return;  // SGR reports wheel "releases" on some terminals
        if (low == 0) e.action = MouseAction::WheelUp;
        else if (low == 1) e.action = MouseAction::WheelDown;
        else return;  // horizontal wheel
        e.button = 0;
        Push(e);
        return;
    }
    if (code & 32) {  // motion
        if (low == 3) return;  // motion with no button held
        e.action = MouseAction::Drag;
        e.button = kButtons[low];
        Push(e);
        return;
    }
    if (release) {
        e.action = MouseAction::Release;
        e.button = low == 3 ? heldButton_ : kButtons[low];  // X10 does not say which button
        Push(e);
        return;
    }
    if (low == 3) return;  // a release code without the release flag: nothing pressed
    e.button = kButtons[low];
    heldButton_ = e.button;
    const bool again = !lastWasDouble_ && e.button == lastPressButton_ && x == lastPressX_ &&
                       y == lastPressY_ && nowMs - lastPressMs_ <= kDoubleClickMs;
    e.action = again ? MouseAction::DoubleClick : MouseAction::Press;
    lastWasDouble_ = again;
    lastPressMs_ = nowMs;
    lastPressX_ = x;
    lastPressY_ = y;
    lastPressButton_ = e.button;
    Push(e);
}

}  // namespace forms
