/*
 * Runs the open menu of a form: it opens and closes drop-downs, routes keys and mouse presses to
 * them, and draws the bar and the boxes. The state is form_, null while closed, and the stack
 * levels_, where entry 0 is the bar, entry 1 the drop-down and later entries submenus, each opened
 * from the highlighted item of the entry before. Highlights are indexes into the visible items,
 * which are collected anew for each operation. After a level is pushed, MoveHighlight picks its
 * first usable row and Layout gives it a box, which drawing and mouse hits then rely on. Commands
 * run only after the menu has closed.
 */
#include <algorithm>

#include "forms/form.h"
#include "forms/look.h"
#include "forms/menu.h"
#include "forms/painter.h"

namespace forms {

namespace {

constexpr int kBarStart = 1;

// Only enabled items take the highlight, the arrow keys and access letters: a disabled item
// is shown dimmed and passed over.
bool Selectable(const MenuItem* m) { return m && !m->IsSeparator() && m->Enabled(); }

AccessCaption LabelOf(const MenuItem& m) { return ParseAccessCaption(m.Label()); }

// Counts decoded characters rather than bytes, with "&" taken as an ordinary character.
int CellCount(std::string_view bytes) {
    return static_cast<int>(ParseAccessCaption(bytes, false).text.size());
}

}  // namespace

// A null owner stands for the bar of form_, so the result is empty while no form is set. The
// highlights in levels_ index this filtered list, not Items() or Menus().
std::vector<MenuItem*> MenuController::VisibleItems(const MenuItem* owner) const {
    std::vector<MenuItem*> out;
    const std::vector<MenuItem*>* src = nullptr;
    if (owner)
        src = &owner->Items();
    else if (form_)
        src = &form_->Menus();
    if (!src) return out;
    for (MenuItem* m : *src)
        if (m->Visible()) out.push_back(m);
    return out;
}

// Takes the form as an argument because the bar is also drawn while the menu is closed. The
// results run parallel to the visible top-level items.
std::vector<int> MenuController::BarPositions(const Form& form, std::vector<int>* widths) const {
    std::vector<int> xs;
    int x = kBarStart;
    for (MenuItem* m : form.Menus()) {
        if (!m->Visible()) continue;
        // One blank on each side of the label: "File" and "Edit" get x 1 and 7, both 6 wide.
        int w = static_cast<int>(LabelOf(*m).text.size()) + 2;
        xs.push_back(x);
        if (widths) widths->push_back(w);
        x += w;
    }
    return xs;
}

void MenuController::Open(Form& form, int top) {
    // Must be set before VisibleItems(nullptr), which reads the bar from form_.
    form_ = &form;
    levels_.clear();
    std::vector<MenuItem*> bar = VisibleItems(nullptr);
    if (bar.empty()) {
        form_ = nullptr;
        return;
    }
    top = std::clamp(top, 0, static_cast<int>(bar.size()) - 1);
    // The bar entry has to exist before OpenDropDown, which writes to levels_[0].
    levels_.push_back(Level{nullptr, top, 0, 0, 0, 0});
    OpenDropDown(top);
}

// Drops every level below the bar and moves to another top-level item. top must be a valid index
// into the visible bar items. An item that is disabled or has no items of its own is only
// highlighted, leaving the bar as the sole level.
void MenuController::OpenDropDown(int top) {
    levels_.resize(1);
    levels_[0].highlighted = top;
    std::vector<MenuItem*> bar = VisibleItems(nullptr);
    MenuItem* item = bar[top];
    if (item->HasItems() && item->Enabled()) {
        levels_.push_back(Level{item, -1, 0, 0, 0, 0});
        MoveHighlight(1, 1);
    }
    Layout();
}

void MenuController::Close() {
    form_ = nullptr;
    levels_.clear();
}

// Looks for the item first as the owner of an open level, then among the visible rows. The second
// search reads the items themselves, so the call has to come while they still exist.
void MenuController::Forget(const MenuItem* item) {
    if (!IsOpen()) return;
    for (const Level& l : levels_)
        if (l.owner == item) {
            Close();
            return;
        }
    // An item of the open menu going away changes the rows: close rather than guess.
    for (const Level& l : levels_)
        for (MenuItem* m : VisibleItems(l.owner))
            if (m == item) {
                Close();
                return;
            }
}

void MenuController::FormGone(const Form* f) {
    if (form_ == f) Close();
}

// Steps from the current highlight to the next selectable item, going round the ends. After n
// tries without one the highlight stays as it was, so a menu of disabled items can keep -1.
void MenuController::MoveHighlight(int level, int step) {
    std::vector<MenuItem*> items = VisibleItems(levels_[level].owner);
    int n = static_cast<int>(items.size());
    if (n == 0) return;
    int h = levels_[level].highlighted;
    for (int tries = 0; tries < n; ++tries) {
        // Going up from -1 needs its own case: with 5 items the formula would give 3 instead of
        // the last row, 4.
        h = ((h < 0 && step < 0) ? n - 1 : (h + step + n) % n);
        if (h < 0) h = 0;
        if (Selectable(items[h])) {
            levels_[level].highlighted = h;
            return;
        }
    }
}

// Works from the drop-down downwards, since a submenu is placed from the final, clamped box of its
// parent.
void MenuController::Layout() {
    if (!form_) return;
    std::vector<int> xs = BarPositions(*form_, nullptr);
    for (std::size_t i = 1; i < levels_.size(); ++i) {
        Level& l = levels_[i];
        std::vector<MenuItem*> items = VisibleItems(l.owner);
        int labelW = 0, keyW = 0;
        bool arrows = false;
        for (MenuItem* m : items) {
            labelW = std::max(labelW, static_cast<int>(LabelOf(*m).text.size()));
            keyW = std::max(keyW, CellCount(m->ShortcutText()));
            arrows = arrows || m->HasItems();
        }
        // │ √ Label   Shortcut ► │
        l.w = 2 + 3 + labelW + (keyW > 0 ? 2 + keyW : 0) + (arrows ? 2 : 0) + 1;
        l.h = static_cast<int>(items.size()) + 2;
        if (i == 1) {
            l.x = xs.empty() ? 0 : xs[std::min<std::size_t>(levels_[0].highlighted, xs.size() - 1)] - 1;
            l.y = 1;
        } else {
            const Level& p = levels_[i - 1];
            // A submenu overlaps its parent by two columns, with its top frame on the line of the
            // item that opened it.
            l.x = p.x + p.w - 2;
            l.y = p.y + 1 + std::max(0, p.highlighted);
        }
        l.w = std::min(l.w, kScreenWidth);
        // Leaves two columns on the right and one row at the bottom for the shadow; the lower
        // limit of 1 for y keeps the bar uncovered.
        l.x = std::clamp(l.x, 0, std::max(0, kScreenWidth - l.w - 2));
        l.y = std::clamp(l.y, 1, std::max(1, kScreenHeight - l.h - 1));
    }
}

void MenuController::Choose(MenuItem* item) {
    if (!item || !item->Enabled() || item->IsSeparator()) return;
    // Closing comes first so that the click handler finds no menu open and may change the items or
    // open something else. A disabled item or a separator returns earlier and leaves the menu
    // open.
    Close();
    item->RaiseClick();
}

// While a menu is open every key event is used, even one that does nothing, so none reaches the
// form behind it.
bool MenuController::HandleKey(const Event& e) {
    if (!IsOpen() || e.kind != Event::Kind::Key) return false;
    std::vector<MenuItem*> bar = VisibleItems(nullptr);
    if (bar.empty()) {
        Close();
        return true;
    }
    int depth = static_cast<int>(levels_.size()) - 1;
    // This reference points into levels_ and is no longer valid once a branch below pushes a
    // level.
    Level& deep = levels_.back();
    std::vector<MenuItem*> items = VisibleItems(deep.owner);
    // The highlight can be -1, or one past the end after End in a menu with nothing selectable;
    // both mean there is no current item.
    MenuItem* current = (depth > 0 && deep.highlighted >= 0 && deep.highlighted < static_cast<int>(items.size()))
                            ? items[deep.highlighted]
                            : (depth == 0 ? bar[levels_[0].highlighted] : nullptr);
    int top = levels_[0].highlighted;
    int nbar = static_cast<int>(bar.size());
    bool plain = !e.ctrl && !e.alt;
    switch (e.key) {
        case kKeyEscape:
            // Escape leaves one submenu at a time, but from the first drop-down it closes the
            // whole menu.
            if (depth > 1)
                levels_.pop_back();
            else
                Close();
            return true;
        case kKeyF1 + 9:
            Close();
            return true;
        case kKeyLeft:
            // In a submenu Left goes back to the parent; otherwise it moves along the bar and
            // round its end: from 0 of 4 items, (0 + 4 - 1) % 4 = 3.
            if (depth > 1)
                levels_.pop_back();
            else
                OpenDropDown((top + nbar - 1) % nbar);
            return true;
        case kKeyRight:
            // On a row without a submenu, Right moves to the next bar item from any depth, closing
            // the submenus on the way.
            if (depth > 0 && current && current->HasItems() && current->Enabled()) {
                levels_.push_back(Level{current, -1, 0, 0, 0, 0});
                // depth was taken before the push, so depth + 1 is the new level.
                MoveHighlight(depth + 1, 1);
                Layout();
            } else {
                OpenDropDown((top + 1) % nbar);
            }
            return true;
        case kKeyUp:
        case kKeyDown:
            if (depth == 0) {
                if (e.key == kKeyDown) OpenDropDown(top);
            } else {
                MoveHighlight(depth, e.key == kKeyDown ? 1 : -1);
                Layout();
            }
            return true;
        case kKeyHome:
        case kKeyEnd:
            if (depth > 0) {
                // Home and End start just outside the list and step inwards, so a disabled first
                // or last row is passed over.
                deep.highlighted = e.key == kKeyHome ? -1 : static_cast<int>(items.size());
                MoveHighlight(depth, e.key == kKeyHome ? 1 : -1);
                Layout();
            }
            return true;
        case kKeyEnter:
            if (!current) return true;
            if (current->HasItems()) {
                if (depth > 0 && current->Enabled()) {
                    levels_.push_back(Level{current, -1, 0, 0, 0, 0});
                    MoveHighlight(depth + 1, 1);
                    Layout();
                }
            } else {
                Choose(current);
            }
            return true;
        default:
            break;
    }
    // ASCII keys without Ctrl end in this block whether or not they match, so an Alt+letter does
    // not get as far as the shortcut search below.
    if (e.key < 0x80 && !e.ctrl) {
        char32_t k = FoldKey(e.key);
        auto openOrChoose = [&](MenuItem* m, int level) {
            if (m->HasItems()) {
                if (level == 0) {
                    auto it = std::find(bar.begin(), bar.end(), m);
                    OpenDropDown(static_cast<int>(it - bar.begin()));
                } else if (m->Enabled()) {
                    // Cuts the stack back to the level of the item before its submenu is pushed,
                    // so the highlight and the new box belong together.
                    levels_.resize(level + 1);
                    std::vector<MenuItem*> row = VisibleItems(levels_[level].owner);
                    levels_[level].highlighted =
                        static_cast<int>(std::find(row.begin(), row.end(), m) - row.begin());
                    levels_.push_back(Level{m, -1, 0, 0, 0, 0});
                    MoveHighlight(level + 1, 1);
                    Layout();
                }
            } else {
                Choose(m);
            }
        };
        // A bare letter searches the deepest open list only; with Alt, or when just the bar is
        // highlighted, it searches the bar. The first match wins.
        if (!e.alt && depth > 0) {
            for (MenuItem* m : items)
                if (Selectable(m) && LabelOf(*m).accessKey == k) {
                    openOrChoose(m, depth);
                    return true;
                }
        }
        if (e.alt || depth == 0) {
            for (MenuItem* m : bar)
                if (LabelOf(*m).accessKey == k) {
                    openOrChoose(m, 0);
                    return true;
                }
        }
        return true;
    }
    // A shortcut key while the menu is open closes it and does its work.
    Form* f = form_;
    // Only combinations with Ctrl or Alt are looked up.
    if (!plain && f) {
        for (MenuItem* m : f->Menus())
            if (MenuItem* hit = m->FindShortcut(e)) {
                Close();
                hit->RaiseClick();
                return true;
            }
    }
    return true;
}

bool MenuController::TryOpen(Form& form, const Event& e) {
    if (e.kind != Event::Kind::Key || !form.FullScreen() || form.Menus().empty()) return false;
    // form_ is lent to this form just long enough for VisibleItems(nullptr) to read its bar; the
    // open state is otherwise untouched.
    Form* saved = form_;
    form_ = &form;
    std::vector<MenuItem*> bar = VisibleItems(nullptr);
    form_ = saved;
    if (bar.empty()) return false;
    if (e.key == kKeyF1 + 9 && !e.ctrl && !e.alt && !e.shift) {
        Open(form, 0);
        return true;
    }
    if (e.alt && !e.ctrl && e.key < 0x80) {
        char32_t k = FoldKey(e.key);
        for (std::size_t i = 0; i < bar.size(); ++i) {
            if (LabelOf(*bar[i]).accessKey != k) continue;
            if (!bar[i]->HasItems()) {
                // A command on the bar itself runs at once.
                if (bar[i]->Enabled()) bar[i]->RaiseClick();
                return true;
            }
            Open(form, static_cast<int>(i));
            return true;
        }
    }
    return false;
}

bool MenuController::HandleMouse(Form& form, const Event& e) {
    bool press = e.action == MouseAction::Press || e.action == MouseAction::DoubleClick;
    if (!IsOpen()) {
        if (!press || e.y != 0 || !form.FullScreen() || form.Menus().empty()) return false;
        // Set provisionally with levels_ still empty: each path below must either open the menu or
        // set form_ back to null, or IsOpen would report a menu that has no levels.
        form_ = &form;
    }
    if (!press) return true;  // wheel and the like do nothing while a menu is open
    std::vector<MenuItem*> bar = VisibleItems(nullptr);
    // Drop-downs first, deepest on top.
    for (int i = static_cast<int>(levels_.size()) - 1; i >= 1; --i) {
        Level& l = levels_[i];
        if (!Rect{l.x, l.y, l.w, l.h}.Contains(e.x, e.y)) continue;
        // The first row lies below the top frame: with the box at y 1, a press at y 3 is row 1. A
        // press on the top or bottom frame is used without effect.
        int row = e.y - l.y - 1;
        std::vector<MenuItem*> items = VisibleItems(l.owner);
        if (row < 0 || row >= static_cast<int>(items.size())) return true;
        MenuItem* m = items[row];
        if (!Selectable(m)) return true;
        // Closes any submenus hanging from this box before the new row is highlighted.
        levels_.resize(i + 1);
        levels_[i].highlighted = row;
        if (m->HasItems()) {
            if (m->Enabled()) {
                levels_.push_back(Level{m, -1, 0, 0, 0, 0});
                MoveHighlight(i + 1, 1);
            }
            Layout();
        } else {
            Choose(m);
        }
        return true;
    }
    if (e.y == 0 && form_ && form_->FullScreen()) {
        std::vector<int> widths;
        std::vector<int> xs = BarPositions(*form_, &widths);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (e.x < xs[i] || e.x >= xs[i] + widths[i]) continue;
            bool wasOpen = !levels_.empty();
            // A press on the item whose drop-down is showing closes the menu. If the item is only
            // highlighted, it goes on to the steps below.
            if (wasOpen && levels_[0].highlighted == static_cast<int>(i) && levels_.size() > 1) {
                Close();
                return true;
            }
            if (!bar[i]->HasItems()) {
                Choose(bar[i]);
                // Choose does not close the menu for a disabled item, so that is done here.
                if (IsOpen()) Close();
                return true;
            }
            Open(*form_, static_cast<int>(i));
            return true;
        }
        // A press on an empty part of the bar while closed undoes the provisional form_ but still
        // counts as used.
        if (levels_.empty()) {
            form_ = nullptr;
            return true;
        }
    }
    // A press outside the open menu just closes it and is not passed on to what lies beneath.
    Close();
    return true;
}

void MenuController::DrawBar(Screen& screen, const Form& form) const {
    Painter p(screen, 0, 0, Rect{0, 0, kScreenWidth, 1});
    p.Fill(0, 0, kScreenWidth, 1, U' ', look::kMenuFg, look::kMenuBg);
    bool open = form_ == &form && !levels_.empty();
    std::vector<int> widths;
    std::vector<int> xs = BarPositions(form, &widths);
    std::vector<MenuItem*> bar;
    // Reads the form directly, since form_ may be null or another form; the filter matches
    // BarPositions, so bar, xs and widths share one index.
    for (MenuItem* m : form.Menus())
        if (m->Visible()) bar.push_back(m);
    int end = kBarStart;
    for (std::size_t i = 0; i < bar.size(); ++i) {
        bool sel = open && levels_[0].highlighted == static_cast<int>(i);
        std::uint8_t fg = bar[i]->Enabled() ? (sel ? look::kMenuSelFg : look::kMenuFg) : look::kMenuDisabledFg;
        std::uint8_t bg = sel ? look::kMenuSelBg : look::kMenuBg;
        // A disabled item gets its access letter in the text colour, so the letter does not stand
        // out.
        std::uint8_t acc = bar[i]->Enabled() ? (sel ? look::kMenuSelAccessFg : look::kMenuAccessFg) : fg;
        p.Fill(xs[i], 0, widths[i], 1, U' ', fg, bg);
        p.Caption(xs[i] + 1, 0, LabelOf(*bar[i]), fg, bg, acc);
        end = xs[i] + widths[i];
    }
    // The form's caption at the right end of the bar, where there is room.
    AccessCaption title = ParseAccessCaption(form.Caption(), false);
    int w = static_cast<int>(title.text.size());
    // The title needs at least two free columns after the last item and leaves the last screen
    // column blank.
    if (w > 0 && kScreenWidth - 1 - w >= end + 2)
        p.Cells(kScreenWidth - 1 - w, 0, title.text, look::kMenuFg, look::kMenuBg);
}

void MenuController::DrawDropDowns(Screen& screen) const {
    Painter p(screen, 0, 0, Rect{0, 0, kScreenWidth, kScreenHeight});
    // Goes from the parent to the deepest level, so each submenu paints over the box it came from.
    for (std::size_t i = 1; i < levels_.size(); ++i) {
        const Level& l = levels_[i];
        std::vector<MenuItem*> items = VisibleItems(l.owner);
        // The shadow is one row below the box and two columns to its right, drawn before the box.
        p.Shade(l.x + 2, l.y + l.h, l.w, 1);
        p.Shade(l.x + l.w, l.y + 1, 2, l.h);
        p.Fill(l.x, l.y, l.w, l.h, U' ', look::kMenuFg, look::kMenuBg);
        p.Box(l.x, l.y, l.w, l.h, look::kMenuFg, look::kMenuBg);
        for (int r = 0; r < static_cast<int>(items.size()); ++r) {
            const MenuItem* m = items[r];
            int y = l.y + 1 + r;
            if (m->IsSeparator()) {
                p.Put(l.x, y, U'├', look::kMenuFg, look::kMenuBg);
                p.Fill(l.x + 1, y, l.w - 2, 1, U'─', look::kMenuFg, look::kMenuBg);
                p.Put(l.x + l.w - 1, y, U'┤', look::kMenuFg, look::kMenuBg);
                continue;
            }
            bool sel = l.highlighted == r;
            std::uint8_t fg = m->Enabled() ? (sel ? look::kMenuSelFg : look::kMenuFg) : look::kMenuDisabledFg;
            std::uint8_t bg = sel ? look::kMenuSelBg : look::kMenuBg;
            std::uint8_t acc = m->Enabled() ? (sel ? look::kMenuSelAccessFg : look::kMenuAccessFg) : fg;
            p.Fill(l.x + 1, y, l.w - 2, 1, U' ', fg, bg);
            if (m->Checked()) p.Put(l.x + 2, y, U'√', fg, bg);
            // The label starts after the frame, a blank, the check mark column and another blank,
            // the columns Layout reserves on the left.
            p.Caption(l.x + 4, y, LabelOf(*m), fg, bg, acc, l.w - 6);
            int right = l.x + l.w - 2;
            if (m->HasItems()) {
                p.Put(right, y, U'►', fg, bg);
                // Moves the shortcut left past the arrow and one blank; at width 23 the arrow is
                // at column 21 and the shortcut ends at 19.
                right -= 2;
            }
            std::string_view keys = m->ShortcutText();
            if (!keys.empty()) {
                int kw = CellCount(keys);
                p.Text(right - kw + 1, y, keys, fg, bg);
            }
        }
    }
}

}  // namespace forms
