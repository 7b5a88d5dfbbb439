#include "forms/command_button.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/look.h"

namespace forms {

CommandButton::CommandButton(std::string name, std::string caption) : Control(std::move(name)) {
    SetCaption(std::move(caption));
    SetBackColor(2);
    SetForeColor(0);
}

CommandButton::CommandButton(const CommandButton& other) : Control(other) {}

CommandButton::~CommandButton() {
    if (Form* f = ParentForm()) {
        if (f->DefaultButton() == this) f->SetDefaultButton(nullptr);
        if (f->CancelButton() == this) f->SetCancelButton(nullptr);
    }
}

bool CommandButton::Default() const {
    const Form* f = ParentForm();
    return f && f->DefaultButton() == this;
}

bool CommandButton::Cancel() const {
    const Form* f = ParentForm();
    return f && f->CancelButton() == this;
}

void CommandButton::SetDefault(bool v) {
    Form* f = ParentForm();
    if (!f) return;
    if (v)
        f->SetDefaultButton(this);
    else if (f->DefaultButton() == this)
        f->SetDefaultButton(nullptr);
}

void CommandButton::SetCancel(bool v) {
    Form* f = ParentForm();
    if (!f) return;
    if (v)
        f->SetCancelButton(this);
    else if (f->CancelButton() == this)
        f->SetCancelButton(nullptr);
}

void CommandButton::Press() {
    if (!EffectiveVisible() || !EffectiveEnabled()) return;
    RaiseClick();
}

bool CommandButton::HandleKey(const Event& e) {
    if (e.ctrl || e.alt) return false;
    if (e.key == kKeyEnter || e.key == U' ') {
        Press();
        return true;
    }
    return false;
}

void CommandButton::HandleMouse(const Event& e, int, int) {
    if (e.button != kLeftButton) return;
    if (e.action == MouseAction::Press || e.action == MouseAction::DoubleClick) Press();
}

// Face and shadow: a button of two rows or more keeps its last row and column for the shadow;
// a one-row button is all face. The caption sits centred on the middle row of the face.
namespace {
struct Face {
    int w, h;
    bool shadow;
};
Face FaceOf(int width, int height) {
    if (height >= 2 && width >= 4) return Face{width - 1, height - 1, true};
    return Face{width, height, false};
}
}  // namespace

namespace {
bool IsArrow(char32_t c) { return c == U'◄' || c == U'►' || c == U'▲' || c == U'▼'; }
}  // namespace

bool CommandButton::Caret(int& x, int& y) const {
    Face face = FaceOf(Width(), Height());
    AccessCaption cap = ParseAccessCaption(Caption());
    int len = std::min<int>(static_cast<int>(cap.text.size()), face.w);
    x = (face.w - len) / 2 + (cap.accessPos >= 0 && cap.accessPos < len ? cap.accessPos : 0);
    y = (face.h - 1) / 2;
    return true;
}

void CommandButton::Draw(Painter& p) const {
    Face face = FaceOf(Width(), Height());
    bool enabled = EffectiveEnabled();
    std::uint8_t bg = static_cast<std::uint8_t>(BackColor());
    std::uint8_t fg = static_cast<std::uint8_t>(ForeColor());
    if (!enabled)
        fg = look::kDisabledFg;
    else if (HasFocus())
        fg = look::kButtonFocusFg;
    else if (Default())
        fg = look::kButtonDefaultFg;
    p.Fill(0, 0, face.w, face.h, U' ', fg, bg);
    AccessCaption cap = ParseAccessCaption(Caption());
    int len = std::min<int>(static_cast<int>(cap.text.size()), face.w);
    int x = (face.w - len) / 2;
    int y = (face.h - 1) / 2;
    p.Caption(x, y, cap, fg, bg, enabled ? look::kButtonAccessFg : fg, len);
    if (HasFocus() && face.w >= len + 2) {
        // Focus marks beside the caption, for terminals where colours are hard to tell. A
        // caption that is itself an arrow ("◄Def.") gets brackets, which cannot be read as
        // part of it.
        const bool arrowCaption = len > 0 && (IsArrow(cap.text.front()) || IsArrow(cap.text[len - 1]));
        p.Put(x - 1, y, arrowCaption ? U'[' : U'►', fg, bg);
        p.Put(x + len, y, arrowCaption ? U']' : U'◄', fg, bg);
    }
    if (face.shadow) {
        // The shadow falls on whatever the button stands on (the parent's background).
        const Container* parent = Parent();
        std::uint8_t under = parent ? static_cast<std::uint8_t>(parent->BackColor()) : 0;
        for (int yy = 1; yy < face.h; ++yy) p.Put(face.w, yy, U'█', 0, under);
        p.Put(face.w, 0, U'▄', 0, under);
        for (int xx = 1; xx <= face.w; ++xx) p.Put(xx, face.h, U'▀', 0, under);
    }
}

}  // namespace forms
