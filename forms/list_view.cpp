/*
 * Shows rows of text in a box and moves a highlight over them by key and mouse. The scroll
 * position and highlight live in model_, whose count and visible fields are copies of the row
 * count and height; the methods refresh them before use, as the control may have been resized
 * since. Input goes through Highlight, which changes the model silently, and then through one of
 * the virtual hooks, which tells the derived class what the user did.
 */
#include "forms/list_view.h"

#include "forms/look.h"
#include "forms/painter.h"

namespace forms {

namespace {
constexpr std::uint8_t kHighlightFg = 15, kHighlightBg = 1;
constexpr std::uint8_t kInactiveHighlightBg = 8;

// Folds ASCII letters only; other bytes come back unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
}  // namespace

ListView::ListView(std::string name) : Control(std::move(name)) {
    SetBackColor(15);
    SetForeColor(0);
}

void ListView::SetRows(std::vector<std::string> rows, std::vector<int> indents) {
    rows_ = std::move(rows);
    indents_ = std::move(indents);
    // Pads missing indents with 0 and drops surplus ones, so Draw can index both lists by row.
    indents_.resize(rows_.size(), 0);
    model_.count = RowCount();
    // The highlight keeps its position, not its text: index 4 with three new rows becomes 2, and
    // with no rows -1.
    if (model_.index >= model_.count) model_.index = model_.count - 1;
    model_.visible = Height();
    model_.Reveal();
}

void ListView::Highlight(int row) {
    model_.index = row < -1 || row >= RowCount() ? -1 : row;
    model_.visible = Height();
    model_.Reveal();
}

void ListView::Draw(Painter& p) const {
    model_.count = RowCount();
    model_.visible = Height();
    // Reveal would not do here: it would pull a view scrolled by the wheel back to the highlight.
    model_.Scroll(0);  // keeps top within the list after a resize
    const std::uint8_t fg = static_cast<std::uint8_t>(EffectiveEnabled() ? ForeColor()
                                                                          : look::kDisabledFg);
    const std::uint8_t bg = static_cast<std::uint8_t>(BackColor());
    const int width = TextWidth();
    p.Fill(0, 0, width, Height(), U' ', fg, bg);
    for (int y = 0; y < Height(); ++y) {
        const int row = model_.RowAt(y);
        if (row < 0) break;
        std::uint8_t rowFg = fg, rowBg = bg;
        if (row == model_.index) {
            rowFg = kHighlightFg;
            rowBg = HasFocus() ? kHighlightBg : kInactiveHighlightBg;
            p.Fill(0, y, width, 1, U' ', rowFg, rowBg);
        }
        // Deep trees would push every name off a narrow box: the indent is capped.
        int x = std::min(indents_[row], std::max(width / 2, 2));
        if (char32_t mark = RowMark(row)) {
            p.Put(x, y, mark, rowFg, rowBg);
            x += 1;
        }
        if (x < width) p.TextEllipsis(x, y, rows_[row], rowFg, rowBg, width - x);
    }
    if (NeedsBar()) {
        ScrollModel bar;
        bar.min = 0;
        bar.max = std::max(RowCount() - Height(), 0);
        bar.value = model_.top;
        DrawScrollBar(p, Width() - 1, 0, Height(), false, bar, false);
    }
}

bool ListView::Caret(int& x, int& y) const {
    // An index of -1 fails the first test, because top is never below 0.
    if (model_.index < model_.top || model_.index >= model_.top + Height()) return false;
    x = 0;
    y = model_.index - model_.top;
    return true;
}

bool ListView::HandleKey(const Event& e) {
    model_.visible = Height();
    const int next = model_.IndexAfterKey(e);
    // -2 means the key is not a list key. The hook runs even when the highlight stays put, as with
    // Up on row 0.
    if (next >= -1) {
        Highlight(next);
        OnHighlight(next);
        return true;
    }
    // A letter or digit moves to the next row starting with it, round the end.
    if (e.kind == Event::Kind::Key && !e.ctrl && !e.alt && e.key > U' ' && e.key < 0x7F &&
        RowCount() > 0) {
        const char wanted = Lower(static_cast<char>(e.key));
        // The current row is tried last: from row 2 of 5 the order is 3, 4, 0, 1, 2. Without a
        // highlight the search starts at row 0.
        for (int step = 1; step <= RowCount(); ++step) {
            const int row = (std::max(model_.index, -1) + step) % RowCount();
            const std::string& text = rows_[row];
            if (!text.empty() && Lower(text[0]) == wanted) {
                Highlight(row);
                OnHighlight(row);
                return true;
            }
        }
        // A character that matches no row is still used up.
        return true;
    }
    return false;
}

void ListView::HandleMouse(const Event& e, int x, int y) {
    model_.visible = Height();
    if (e.action == MouseAction::WheelUp || e.action == MouseAction::WheelDown) {
        model_.Scroll(e.action == MouseAction::WheelUp ? -3 : 3);
        return;
    }
    ScrollModel bar;
    bar.min = 0;
    bar.max = std::max(RowCount() - Height(), 0);
    bar.value = model_.top;
    bar.largeChange = std::max(Height() - 1, 1);
    // Only a press decides who owns the gesture, so a drag begun on the bar keeps scrolling after
    // the pointer leaves its column, until the release.
    if (e.action == MouseAction::Press || e.action == MouseAction::DoubleClick)
        barCaptured_ = NeedsBar() && x == Width() - 1;
    if (barCaptured_) {
        model_.top = barMouse_.Apply(bar, e.action, y, Height());
        model_.Scroll(0);
        if (e.action == MouseAction::Release) barCaptured_ = false;
        return;
    }
    if (e.button != kLeftButton && e.action != MouseAction::Drag) return;
    const int row = model_.RowAt(y);
    if (e.action == MouseAction::Press || e.action == MouseAction::Drag) {
        if (row < 0 || x < 0 || x >= Width()) return;
        if (e.action == MouseAction::Press) {
            Highlight(row);
            OnRowClick(row);
        } else if (row != model_.index) {
            // Dragging within one row raises nothing, while a press raises OnRowClick even on the
            // highlighted row.
            Highlight(row);
            OnHighlight(row);
        }
    } else if (e.action == MouseAction::DoubleClick && row >= 0) {
        Highlight(row);
        OnActivate(row);
    }
}

}  // namespace forms
