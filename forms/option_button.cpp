/*
 * Implements option buttons, of which one in a group is chosen, and check boxes that flip between
 * two states. Both draw through DrawChoice and treat mouse presses alike. An option button's group
 * is worked out afresh from its parent's children whenever it is needed, and Choose is the one
 * place that selects a button and clears the others. Check box changes all pass through SetValue,
 * so code and user raise Click in the same way.
 */
#include "forms/option_button.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/look.h"

namespace forms {

namespace {

// "(•) Caption" / "[X] Caption": the mark, a blank, the caption. Focus shows as the mark in
// reversed colours and the cursor on it.
void DrawChoice(const Control& c, Painter& p, std::u32string_view mark) {
    bool enabled = c.EffectiveEnabled();
    std::uint8_t fg = static_cast<std::uint8_t>(enabled ? c.ForeColor() : look::kDisabledFg);
    std::uint8_t bg = static_cast<std::uint8_t>(c.BackColor());
    p.Fill(0, 0, c.Width(), c.Height(), U' ', fg, bg);
    bool focus = c.HasFocus();
    p.Cells(0, 0, mark, focus ? bg : fg, focus ? fg : bg);
    AccessCaption cap = ParseAccessCaption(c.Caption());
    // The access letter takes colour 4, or 15 where the background is already 4, so that it stays
    // visible. On a disabled control it looks like the rest of the caption.
    std::uint8_t acc = enabled ? (bg == 4 ? 15 : 4) : fg;
    if (acc == bg) acc = fg;
    // The caption starts at column 4, after the three-cell mark and a blank; a control narrower
    // than that gets a caption width of 0.
    p.Caption(4, 0, cap, fg, bg, acc, std::max(0, c.Width() - 4));
}

bool LeftPress(const Event& e) {
    return e.button == kLeftButton &&
           (e.action == MouseAction::Press || e.action == MouseAction::DoubleClick);
}

}  // namespace

OptionButton::OptionButton(std::string name, std::string caption) : Control(std::move(name)) {
    SetCaption(std::move(caption));
}

// A copy starts unchosen, so copying a chosen button into the same group does not leave two
// chosen.
OptionButton::OptionButton(const OptionButton& other) : Control(other), value_(false) {}

// Sorted by tab index, with ties left in child order. Without a parent the list is empty and lacks
// even this button.
std::vector<OptionButton*> OptionButton::Group() const {
    std::vector<OptionButton*> out;
    const Container* p = Parent();
    if (!p) return out;
    for (Control* c : p->Children())
        if (auto* o = dynamic_cast<OptionButton*>(c)) out.push_back(o);
    std::stable_sort(out.begin(), out.end(),
                     [](OptionButton* a, OptionButton* b) { return a->TabIndex() < b->TabIndex(); });
    return out;
}

// Clearing raises no Click and can leave the group with none chosen. Setting raises Click only if
// the button was not chosen before.
void OptionButton::SetValue(bool v) {
    if (!v) {
        value_ = false;
        return;
    }
    Choose(false);
}

// The others are cleared directly and raise no Click. All values are settled before RaiseClick, so
// a handler sees exactly one chosen button in the group. A user's choice raises Click even when
// the button was already chosen.
void OptionButton::Choose(bool byUser) {
    bool changed = !value_;
    for (OptionButton* o : Group())
        if (o != this) o->value_ = false;
    value_ = true;
    if (changed || byUser) RaiseClick();
}

bool OptionButton::InTabOrder() const {
    if (!TabStop()) return false;
    if (value_) return true;
    // In a group with none chosen, every button is a stop.
    for (OptionButton* o : Group())
        if (o->value_ && o->CanTakeFocus()) return false;
    return true;
}

void OptionButton::Draw(Painter& p) const { DrawChoice(*this, p, value_ ? U"(•)" : U"( )"); }

bool OptionButton::Caret(int& x, int& y) const {
    x = 1;
    y = 0;
    return true;
}

bool OptionButton::HandleKey(const Event& e) {
    if (e.ctrl || e.alt) return false;
    if (e.key == U' ') {
        Choose(true);
        return true;
    }
    bool back = e.key == kKeyUp || e.key == kKeyLeft;
    bool fwd = e.key == kKeyDown || e.key == kKeyRight;
    if (!back && !fwd) return false;
    // Arrows move through the group, choosing as they go.
    std::vector<OptionButton*> group = Group();
    // This button stays in the list whatever its state, because its position is the starting point
    // for the move.
    group.erase(std::remove_if(group.begin(), group.end(),
                               [this](OptionButton* o) { return o != this && !o->CanTakeFocus(); }),
                group.end());
    auto it = std::find(group.begin(), group.end(), this);
    // With nowhere to go the arrow key is still reported as handled.
    if (group.size() < 2 || it == group.end()) return true;
    std::size_t n = group.size(), i = static_cast<std::size_t>(it - group.begin());
    // Wraps at both ends. Adding n - 1 steps back without going below zero in unsigned arithmetic:
    // from i = 0 with n = 3 it gives 2.
    OptionButton* next = group[back ? (i + n - 1) % n : (i + 1) % n];
    if (Form* f = ParentForm()) f->MoveFocus(next);
    next->Choose(true);
    return true;
}

void OptionButton::HandleMouse(const Event& e, int, int) {
    if (LeftPress(e)) Choose(true);
}

void OptionButton::AccessKeyPressed() {
    if (Form* f = ParentForm(); f && CanTakeFocus()) f->MoveFocus(this);
    Choose(true);
}

CheckBox::CheckBox(std::string name, std::string caption) : Control(std::move(name)) {
    SetCaption(std::move(caption));
}

void CheckBox::SetValue(int v) {
    // Any nonzero value counts as checked, so setting 5 and then 1 raises a single Click.
    int nv = v == 0 ? 0 : 1;
    if (nv == value_) return;
    value_ = nv;
    RaiseClick();
}

void CheckBox::Toggle() { SetValue(value_ == 0 ? 1 : 0); }

void CheckBox::Draw(Painter& p) const { DrawChoice(*this, p, value_ ? U"[X]" : U"[ ]"); }

bool CheckBox::Caret(int& x, int& y) const {
    x = 1;
    y = 0;
    return true;
}

bool CheckBox::HandleKey(const Event& e) {
    if (e.ctrl || e.alt || e.key != U' ') return false;
    Toggle();
    return true;
}

void CheckBox::HandleMouse(const Event& e, int, int) {
    if (LeftPress(e)) Toggle();
}

void CheckBox::AccessKeyPressed() {
    if (Form* f = ParentForm(); f && CanTakeFocus()) f->MoveFocus(this);
    Toggle();
}

}  // namespace forms
