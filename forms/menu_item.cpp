/*
 * Builds menu items out of one caption string and links them into trees. SetCaption splits the
 * caption at a tab and parses the right-hand part into a shortcut, which FindShortcut later
 * compares with key events while it walks down the tree. Parent and child links are plain pointers
 * kept in step by Add, Remove and the destructor, and the owning form is found through the topmost
 * item.
 */
#include <algorithm>
#include <cctype>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/painter.h"

namespace forms {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<char32_t> NamedKey(std::string_view name) {
    struct Named {
        const char* name;
        char32_t key;
    };
    static const Named kNames[] = {
        {"Del", kKeyDelete},     {"Delete", kKeyDelete}, {"Ins", kKeyInsert},
        {"Insert", kKeyInsert},  {"Bksp", kKeyBackspace}, {"Backspace", kKeyBackspace},
        {"Home", kKeyHome},      {"End", kKeyEnd},       {"PgUp", kKeyPageUp},
        {"PgDn", kKeyPageDown},  {"Up", kKeyUp},         {"Down", kKeyDown},
        {"Left", kKeyLeft},      {"Right", kKeyRight},   {"Tab", kKeyTab},
        {"Enter", kKeyEnter},    {"Esc", kKeyEscape},
    };
    for (const Named& n : kNames)
        if (EqualNoCase(name, n.name)) return n.key;
    // A lone "F" is too short for this branch and is handled as a letter below. "F5" gives n = 5
    // and so kKeyF1 + 4, while "F13" and "F1x" are rejected.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) return kKeyF1 + (n - 1);
        return std::nullopt;
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return FoldKey(static_cast<unsigned char>(name[0]));
    return std::nullopt;
}

}  // namespace

// The modifiers must match exactly, so Ctrl+S does not fire on Ctrl+Shift+S. NamedKey stores
// letters and digits already folded, so only the event's key needs folding for the two to compare.
bool Shortcut::Matches(const Event& e) const {
    if (e.kind != Event::Kind::Key || key == kKeyNone) return false;
    return FoldKey(e.key) == key && e.ctrl == ctrl && e.alt == alt && e.shift == shift;
}

std::optional<Shortcut> ParseShortcut(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    Shortcut s;
    for (;;) {
        std::size_t plus = text.find('+');
        // A plus sign at the very end does not separate anything. "Ctrl+" therefore goes whole to
        // NamedKey, which knows no such key, and the parse fails.
        if (plus == std::string_view::npos || plus + 1 >= text.size()) break;
        std::string_view mod = text.substr(0, plus);
        if (EqualNoCase(mod, "Ctrl"))
            s.ctrl = true;
        else if (EqualNoCase(mod, "Shift"))
            s.shift = true;
        else if (EqualNoCase(mod, "Alt"))
            s.alt = true;
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    std::optional<char32_t> key = NamedKey(text);
    if (!key) return std::nullopt;
    s.key = *key;
    // A bare letter is typing, never a shortcut.
    bool function = s.key >= kKeyF1 && s.key <= kKeyF12;
    // Shift alone is not enough to lift a key out of typing: "Shift+A" is rejected, while
    // "Shift+Del" and "Shift+F3" pass.
    if (!s.ctrl && !s.alt && !function && s.key != kKeyDelete && s.key != kKeyInsert)
        return std::nullopt;
    return s;
}

MenuItem::MenuItem(std::string name, std::string caption) : name_(std::move(name)) {
    SetCaption(std::move(caption));
}

MenuItem::~MenuItem() {
    if (Application* app = Application::Current()) app->Menus().Forget(this);
    // Children are not owned. Clearing their link turns them into roots and keeps their own
    // destructors from calling Remove on a dead parent.
    for (MenuItem* c : items_) c->parent_ = nullptr;
    if (parent_) parent_->Remove(*this);
    if (form_) {
        auto& menus = form_->menus_;
        menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
    }
}

// The caption is the only source of the shortcut, so both change together. Views obtained earlier
// from Label or ShortcutText point into the old caption and must not be used afterwards.
void MenuItem::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    shortcut_ = ParseShortcut(ShortcutText());
}

std::string_view MenuItem::Label() const {
    std::string_view c = caption_;
    std::size_t tab = c.find('\t');
    return tab == std::string_view::npos ? c : c.substr(0, tab);
}

std::string_view MenuItem::ShortcutText() const {
    std::string_view c = caption_;
    std::size_t tab = c.find('\t');
    return tab == std::string_view::npos ? std::string_view{} : c.substr(tab + 1);
}

// An item has one parent at most, so adding it elsewhere moves it. Adding it again to the same
// parent moves it to the end.
void MenuItem::Add(MenuItem& child) {
    if (&child == this) return;
    if (child.parent_) child.parent_->Remove(child);
    child.parent_ = this;
    items_.push_back(&child);
}

void MenuItem::Remove(MenuItem& child) {
    auto it = std::find(items_.begin(), items_.end(), &child);
    if (it == items_.end()) return;
    items_.erase(it);
    child.parent_ = nullptr;
}

// Only the root's form_ counts; the result is null when the root is attached to no form.
Form* MenuItem::OwnerForm() const {
    const MenuItem* m = this;
    while (m->parent_) m = m->parent_;
    return m->form_;
}

// The item itself is tried before its children, depth first in list order, so the first of two
// equal shortcuts wins.
MenuItem* MenuItem::FindShortcut(const Event& key) {
    if (enabled_ && !IsSeparator() && shortcut_ && shortcut_->Matches(key)) return this;
    for (MenuItem* c : items_)
        if (MenuItem* hit = c->FindShortcut(key)) return hit;
    return nullptr;
}

}  // namespace forms
