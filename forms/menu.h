#pragma once
// Menus: a form's menu bar holds top-level items; an item with items of its own opens a
// drop-down (or a submenu). A caption may carry "&" for the access letter and, after a tab,
// the shortcut text ("Ctrl+N", "F4", "Ctrl+F4", "Shift+F3"); the shortcut raises Click while
// the item is enabled, even while it is hidden. A caption of "-" is a separator.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event.h"
#include "forms/screen.h"

namespace forms {

class Form;

struct Shortcut {
    char32_t key = kKeyNone;  // letters in lower case
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool Matches(const Event& e) const;
};
// Reads shortcut text such as "Ctrl+N"; nullopt for empty or unknown text.
std::optional<Shortcut> ParseShortcut(std::string_view text);

class MenuItem {
public:
    explicit MenuItem(std::string name = {}, std::string caption = {});
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Name() const { return name_; }
    // The whole caption: label, then optionally a tab and the shortcut text.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    std::string_view Label() const;
    std::string_view ShortcutText() const;
    const std::optional<Shortcut>& GetShortcut() const { return shortcut_; }
    bool IsSeparator() const { return Label() == "-"; }

    bool Checked() const { return checked_; }
    void SetChecked(bool v) { checked_ = v; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }

    // Child items (not owned), in order.
    void Add(MenuItem& child);
    void Remove(MenuItem& child);
    const std::vector<MenuItem*>& Items() const { return items_; }
    bool HasItems() const { return !items_.empty(); }
    MenuItem* Parent() const { return parent_; }
    Form* OwnerForm() const;

    std::function<void()> Click;
    void RaiseClick() { if (Click) Click(); }

    // Finds an item below this one (or this one) whose shortcut matches the key.
    MenuItem* FindShortcut(const Event& key);

private:
    friend class Form;
    std::string name_;
    std::string caption_;
    std::optional<Shortcut> shortcut_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    std::string tag_;
    std::vector<MenuItem*> items_;
    MenuItem* parent_ = nullptr;
    Form* form_ = nullptr;
};

// The open menu: which top-level item is dropped down and which item is highlighted at each
// level. One per application; only the active form's menu can be open.
class MenuController {
public:
    bool IsOpen() const { return form_ != nullptr; }
    Form* OpenForm() const { return form_; }
    // Opens the bar of the form with top-level item `top` dropped down.
    void Open(Form& form, int top);
    void Close();
    // A key while open. Returns the item chosen (to be clicked after closing), if any.
    bool HandleKey(const Event& e);
    // A mouse event while open or on the bar of `form`; returns true when used.
    bool HandleMouse(Form& form, const Event& e);
    // Alt+letter or F10 on the form while closed; returns true when it opened the bar.
    bool TryOpen(Form& form, const Event& e);
    // Draws the bar of a full-screen form on row 0 (highlight when open) and the drop-downs.
    void DrawBar(Screen& screen, const Form& form) const;
    void DrawDropDowns(Screen& screen) const;
    // Forgets items that go away.
    void Forget(const MenuItem* item);
    void FormGone(const Form* f);

private:
    struct Level {
        const MenuItem* owner;  // nullptr for the bar itself
        int highlighted;        // index into the visible items of the owner
        int x, y, w, h;         // drop-down box on screen (unused for the bar)
    };
    std::vector<MenuItem*> VisibleItems(const MenuItem* owner) const;
    void Layout();
    void Choose(MenuItem* item);
    void MoveHighlight(int level, int step);
    void OpenDropDown(int top);
    std::vector<int> BarPositions(const Form& form, std::vector<int>* widths) const;

    Form* form_ = nullptr;
    std::vector<Level> levels_;
};

}  // namespace forms
