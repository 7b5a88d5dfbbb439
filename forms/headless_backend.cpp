/*
 * Feeds a program from a queue of scripted events, actions and box answers, and keeps the last
 * screen it presented. NextEvent and TakeBoxAnswer both consume the front of script_, so the order
 * of the Push calls decides which of them meets an item.
 */
#include "forms/headless_backend.h"

#include "forms/control.h"

namespace forms {

void HeadlessBackend::PushEvent(const Event& e) { script_.emplace_back(e); }

void HeadlessBackend::PushKey(char32_t key, bool shift, bool ctrl, bool alt) {
    script_.emplace_back(Event::KeyPress(key, shift, ctrl, alt));
}

void HeadlessBackend::PushText(std::string_view ascii) {
    // Going through unsigned char keeps a byte above 127 from being sign-extended into a huge key
    // code.
    for (unsigned char c : ascii) PushKey(c);
}

void HeadlessBackend::PushClick(int x, int y, int button) {
    script_.emplace_back(Event::Mouse(MouseAction::Press, x, y, button));
    script_.emplace_back(Event::Mouse(MouseAction::Release, x, y, button));
}

void HeadlessBackend::PushDoubleClick(int x, int y) {
    PushClick(x, y);
    script_.emplace_back(Event::Mouse(MouseAction::DoubleClick, x, y));
    script_.emplace_back(Event::Mouse(MouseAction::Release, x, y));
}

void HeadlessBackend::PushClickOn(const Control& c, int dx, int dy) {
    // Only the address is kept, so the control must still exist when the click is played.
    script_.emplace_back(ClickOn{&c, dx, dy});
}

void HeadlessBackend::PushAction(std::function<void()> action) {
    script_.emplace_back(std::move(action));
}

void HeadlessBackend::PushBoxAnswer(int result) { script_.emplace_back(BoxAnswer{result, {}}); }

void HeadlessBackend::PushInputAnswer(std::string text) {
    script_.emplace_back(BoxAnswer{0, std::move(text)});
}

std::string HeadlessBackend::Text() const {
    std::string out;
    for (int y = 0; y < kScreenHeight; ++y) {
        out += shown_.RowText(y);
        out += '\n';
    }
    return out;
}

void HeadlessBackend::Present(const Screen& screen) {
    // The first Present counts all 80 * 25 = 2000 cells, whatever they hold.
    int changed = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (!presentedOnce_ || !(shown_.At(x, y) == screen.At(x, y))) ++changed;
    shown_ = screen;
    presentedOnce_ = true;
    lastChanged_ = changed;
    ++presents_;
}

Event HeadlessBackend::NextEvent(int timeoutMs) {
    while (!script_.empty()) {
        Item item = std::move(script_.front());
        // The item leaves the queue before it is run, so an action may push more items or enter a
        // nested loop that calls NextEvent itself.
        script_.pop_front();
        if (Event* e = std::get_if<Event>(&item)) return *e;
        if (auto* action = std::get_if<std::function<void()>>(&item)) {
            if (*action) (*action)();
            continue;
        }
        if (ClickOn* c = std::get_if<ClickOn>(&item)) {
            Rect r = c->control->ScreenRect();
            int x = r.x + c->dx, y = r.y + c->dy;
            // The release goes to the front, ahead of the remaining script, so press and release
            // stay together. A control at (10, 5) with dx = 2 is pressed at (12, 5).
            script_.emplace_front(Event::Mouse(MouseAction::Release, x, y));
            return Event::Mouse(MouseAction::Press, x, y);
        }
        // An answer that no box took: it stays unused, the script goes on.
    }
    // Nothing more will ever come: a look (timeout 0) finds nothing, a wait is starved.
    if (timeoutMs == 0) return Event{};
    // The flag stays set, and further waits on an empty script report Quit again.
    starved_ = true;
    Event quit;
    quit.kind = Event::Kind::Quit;
    return quit;
}

std::optional<BoxAnswer> HeadlessBackend::TakeBoxAnswer() {
    // The release of the click that opened the box comes before its answer; a release means
    // nothing to a box that has just opened.
    while (!script_.empty()) {
        const Event* e = std::get_if<Event>(&script_.front());
        if (!e || e->kind != Event::Kind::Mouse || e->action != MouseAction::Release) break;
        script_.pop_front();
    }
    if (script_.empty()) return std::nullopt;
    if (BoxAnswer* a = std::get_if<BoxAnswer>(&script_.front())) {
        BoxAnswer out = *a;
        script_.pop_front();
        return out;
    }
    // Any other item stays at the front, so the box that opens can be driven by the events that
    // follow.
    return std::nullopt;
}

}  // namespace forms
