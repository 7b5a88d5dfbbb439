/*
 * Draws scroll bars, turns mouse actions on them into values, and builds HScrollBar from both. The
 * arithmetic lies in ScrollModel; keys and mouse alike compute a new value there and pass it to
 * SetValue, the one place that stores it and raises Change. ScrollBarMouse remembers only whether
 * a thumb drag is under way between press and release.
 */
#include "forms/scroll_bar.h"

#include "forms/look.h"

namespace forms {

namespace {
constexpr std::uint8_t kBarFg = 0, kBarBg = 7, kTrackFg = 8, kThumbFocusFg = 1;
}

void DrawScrollBar(const Painter& p, int x, int y, int length, bool horizontal,
                   const ScrollModel& model, bool focused) {
    if (length <= 0) return;
    const auto put = [&](int i, char32_t ch, std::uint8_t fg) {
        if (horizontal)
            p.Put(x + i, y, ch, fg, kBarBg);
        else
            p.Put(x, y + i, ch, fg, kBarBg);
    };
    for (int i = 0; i < length; ++i) put(i, U'░', kTrackFg);
    put(0, horizontal ? U'◄' : U'▲', kBarFg);
    if (length >= 2) put(length - 1, horizontal ? U'►' : U'▼', kBarFg);
    // Drawn last, over the track; the 1 skips the first arrow. Bars shorter than three cells have
    // no thumb.
    if (length >= 3) put(1 + model.ThumbCell(length), U'█', focused ? kThumbFocusFg : kBarFg);
}

int ScrollBarMouse::Apply(const ScrollModel& model, MouseAction action, int pos, int length) {
    switch (action) {
        case MouseAction::Press:
        case MouseAction::DoubleClick: {
            const ScrollPart part = model.PartAt(pos, length);
            dragging_ = part == ScrollPart::Thumb;
            return dragging_ ? model.value : model.ValueAfter(part);
        }
        case MouseAction::Drag:
            // pos counts the first arrow as cell 0, the track starts after it. For a range 0 to
            // 100 and length 13, pos 6 is track cell 5 and gives 50.
            return dragging_ ? model.ValueAtTrackCell(pos - 1, length) : model.value;
        case MouseAction::Release:
            if (dragging_) {
                dragging_ = false;
                return model.ValueAtTrackCell(pos - 1, length);
            }
            return model.value;
        case MouseAction::WheelUp:
            return model.ValueAfter(ScrollPart::LessArrow);
        case MouseAction::WheelDown:
            return model.ValueAfter(ScrollPart::MoreArrow);
    }
    return model.value;
}

HScrollBar::HScrollBar(std::string name) : Control(std::move(name)) {
    SetHeight(1);
    SetBackColor(kBarBg);
}

void HScrollBar::SetValue(int v) {
    v = model_.Clamp(v);
    if (v == model_.value) return;
    model_.value = v;
    RaiseChange();
}

void HScrollBar::SetMin(int v) {
    model_.min = v;
    // Setting the same value again clamps it to the new range: with value 0, SetMin(5) moves it to
    // 5 and raises Change once.
    SetValue(model_.value);
}

void HScrollBar::SetMax(int v) {
    model_.max = v;
    SetValue(model_.value);
}

void HScrollBar::Draw(Painter& p) const {
    DrawScrollBar(p, 0, 0, Width(), true, model_, HasFocus());
}

bool HScrollBar::Caret(int& x, int& y) const {
    if (Width() < 3) return false;
    x = 1 + model_.ThumbCell(Width());
    y = 0;
    return true;
}

bool HScrollBar::HandleKey(const Event& e) {
    if (e.ctrl || e.alt) return false;
    switch (e.key) {
        case kKeyLeft:
        case kKeyUp: SetValue(model_.ValueAfter(ScrollPart::LessArrow)); return true;
        case kKeyRight:
        case kKeyDown: SetValue(model_.ValueAfter(ScrollPart::MoreArrow)); return true;
        case kKeyPageUp: SetValue(model_.ValueAfter(ScrollPart::LessTrack)); return true;
        case kKeyPageDown: SetValue(model_.ValueAfter(ScrollPart::MoreTrack)); return true;
        case kKeyHome: SetValue(model_.Low()); return true;
        case kKeyEnd: SetValue(model_.High()); return true;
        default: return false;
    }
}

void HScrollBar::HandleMouse(const Event& e, int x, int) {
    // Drag and release pass whatever button they report, so a drag can always end; Apply returns
    // the current value for them when no drag is active.
    if (e.button != kLeftButton && e.action != MouseAction::WheelUp &&
        e.action != MouseAction::WheelDown && e.action != MouseAction::Drag &&
        e.action != MouseAction::Release)
        return;
    SetValue(mouse_.Apply(model_, e.action, x, Width()));
}

}  // namespace forms
