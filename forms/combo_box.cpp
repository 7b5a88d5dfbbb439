/*
 * Keeps an editable line of text and a list of entries in step, and shows the list in a nested
 * modal window. Typed edits and SetText both look the text up among the entries before raising
 * Change, so a handler sees a current index. Choosing an entry, by arrow key or from the open
 * list, goes through SetListIndex, which sets the text first and raises Click last. Drawing, caret
 * and mouse code share leftCol_, the first text column in view, to convert between text columns
 * and cells.
 */
#include "forms/combo_box.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/list_view.h"
#include "forms/look.h"

namespace forms {

namespace {

constexpr int kMaxDropRows = 8;

// The open list: a list view in a small framed window under the combo box.
class DropDownList : public ListView {
public:
    DropDownList(const std::vector<std::string>& items, int current) {
        SetRows(items);
        // With no current entry (-1) the highlight starts on row 0, so Enter has a row to choose.
        Highlight(current >= 0 ? current : 0);
    }
    std::function<void(int)> Chosen;  // row, or -1 when closed without a choice

    bool HandleKey(const Event& e) override {
        if (!e.ctrl && !e.alt && (e.key == kKeyEnter || e.key == kKeyEscape || e.key == kKeyTab)) {
            Chosen(e.key == kKeyEnter ? HighlightedRow() : -1);
            return true;
        }
        // Alt+Down accepts the highlighted row like Enter; Alt+Up closes the list without a
        // choice.
        if (e.alt && !e.ctrl && (e.key == kKeyUp || e.key == kKeyDown)) {
            Chosen(e.key == kKeyDown ? HighlightedRow() : -1);
            return true;
        }
        if (!e.ctrl && !e.alt && e.key == kKeyF1 + 3) {
            Chosen(-1);
            return true;
        }
        return ListView::HandleKey(e);
    }

protected:
    void OnRowClick(int row) override { Chosen(row); }
};

class DropDownWindow : public Form {
public:
    void Draw(Painter& p) const override {
        const std::uint8_t fg = 0, bg = 15;
        p.Fill(0, 0, Width(), Height(), U' ', fg, bg);
        p.Box(0, 0, Width(), Height(), fg, bg);
    }
};

}  // namespace

ComboBox::ComboBox(std::string name) : Control(std::move(name)) {
    SetBackColor(15);
    SetForeColor(0);
    SetHeight(1);
}

void ComboBox::SetText(std::string text) {
    if (text == edit_.Text()) return;
    edit_.SetText(text);
    leftCol_ = 0;
    SyncListIndex();
    RaiseChange();
}

// The match is exact, and among duplicate entries the first one wins.
void ComboBox::SyncListIndex() {
    auto it = std::find(items_.begin(), items_.end(), edit_.Text());
    listIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

std::string ComboBox::List(int i) const {
    return i >= 0 && i < ListCount() ? items_[i] : std::string();
}

void ComboBox::SetList(int i, std::string text) {
    if (i >= 0 && i < ListCount()) items_[i] = std::move(text);
}

void ComboBox::AddItem(std::string text, int index) {
    if (index < 0 || index > ListCount()) index = ListCount();
    items_.insert(items_.begin() + index, std::move(text));
    // Keeps the index on the same entry: with entry 2 chosen, inserting at 1 moves it to 3. An
    // index of -1 is never shifted, because index is at least 0 here.
    if (listIndex_ >= index) ++listIndex_;
}

// Removing the chosen entry clears the index but leaves the text as it is.
void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return;
    items_.erase(items_.begin() + index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
}

void ComboBox::Clear() {
    items_.clear();
    listIndex_ = -1;
}

void ComboBox::SetListIndex(int i) {
    if (i < 0 || i >= ListCount()) {
        listIndex_ = -1;
        return;
    }
    SetText(items_[i]);
    // Set again after SetText, whose lookup stops at the first equal entry; with duplicates at 1
    // and 4, choosing 4 would otherwise end as 1. Click follows even when the text was already the
    // same and no Change was raised.
    listIndex_ = i;
    edit_.SelectAll();
    KeepCaretVisible();
    RaiseClick();
}

// Scrolls by the least amount that brings the caret into view. With 9 text columns, leftCol_ 0 and
// the caret at column 12, leftCol_ becomes 4 and the caret lands in the last cell, 8.
void ComboBox::KeepCaretVisible() {
    edit_.SetLayout(TextWidth(), false, 1);
    const int col = edit_.CaretRowCol().col;
    if (col < leftCol_) leftCol_ = col;
    if (col >= leftCol_ + TextWidth()) leftCol_ = col - TextWidth() + 1;
}

void ComboBox::DropDown() {
    Application* app = Application::Current();
    if (!app || dropped_ || items_.empty() || !EffectiveVisible() || !EffectiveEnabled()) return;
    const Rect r = ScreenRect();
    const int rows = std::min(ListCount(), kMaxDropRows);
    const int height = rows + 2;
    int top = r.y + 1;
    // Two of the rows are the frame, so 8 entries need 10. The list goes above when it would pass
    // the bottom of the screen and r.y is at least 10; its lower border then sits on the row just
    // above the box. If neither side has room it stays below.
    if (top + height > kScreenHeight && r.y - height >= 0) top = r.y - height;  // open upwards
    const int width = std::max(Width(), 3);
    DropDownWindow window;
    window.SetGeometry(top, std::clamp(r.x, 0, std::max(kScreenWidth - width, 0)), height, width);
    DropDownList list(items_, listIndex_);
    list.SetGeometry(0, 0, rows, width - 2);
    window.Add(list);
    int chosen = -1;
    // Captures locals by reference, which holds because ShowModal returns before they are
    // destroyed.
    list.Chosen = [&](int row) {
        chosen = row;
        window.Hide();
    };
    window.PressedOutside = [&window] { window.Hide(); };  // a click elsewhere closes the list
    list.SetFocus();
    dropped_ = true;
    window.ShowModal();
    dropped_ = false;
    window.Remove(list);
    // Applied after the window has closed and dropped_ is reset, so Change and Click handlers may
    // open the list again. The range is tested here because handlers run by the modal loop can
    // alter items_.
    if (chosen >= 0 && chosen < ListCount()) SetListIndex(chosen);
}

void ComboBox::Draw(Painter& p) const {
    const std::uint8_t fg = static_cast<std::uint8_t>(EffectiveEnabled() ? ForeColor()
                                                                          : look::kDisabledFg);
    const std::uint8_t bg = static_cast<std::uint8_t>(BackColor());
    const int w = TextWidth();
    p.Fill(0, 0, Width(), Height(), U' ', fg, bg);
    const std::string& text = edit_.Text();
    // Without the focus a text too long for the box shows its end after an ellipsis: for a
    // file name the end is what tells it apart. With the focus it scrolls as it is edited.
    if (!HasFocus() && static_cast<int>(DisplayWidth(text)) > w) {
        p.Cells(0, 0, DisplayCodePoints(ElideFront(text, w)), fg, bg, w);
        if (Width() >= 2) p.Put(Width() - 1, 0, U'↓', 0, 7);
        return;
    }
    const std::size_t selFrom = edit_.SelStart();
    const std::size_t selTo = selFrom + edit_.SelLength();
    const TextEncoding encoding = edit_.Encoding();
    std::size_t pos = 0;
    int c = 0;
    while (c < leftCol_ && pos < text.size()) {
        c += UnitColumns(text, pos, encoding);
        pos += CellLength(text, pos, encoding);
    }
    // A double-width character cut by the left edge is skipped whole: at columns 2 and 3 with
    // leftCol_ 3, c reaches 4, so drawing starts at x 1 and cell 0 stays blank. NextDisplayUnit
    // advances pos, hence no step in the loop header.
    for (int x = c - leftCol_; x < w && pos < text.size();) {
        const bool selected = HasFocus() && pos >= selFrom && pos < selTo;
        const char32_t cell = NextDisplayUnit(text, pos, encoding);
        const bool wide = GlyphColumns(cell) == 2;
        // A double-width character is shown whole, or as a blank where it would be cut.
        const bool fits = !wide || x + 1 < w;
        p.Put(x, 0, fits ? cell : U' ', selected ? 15 : fg, selected ? 1 : bg);
        if (wide && fits) p.Put(x + 1, 0, kWideTail, selected ? 15 : fg, selected ? 1 : bg);
        x += wide ? 2 : 1;
    }
    if (Width() >= 2) p.Put(Width() - 1, 0, U'↓', 0, 7);
}

bool ComboBox::Caret(int& x, int& y) const {
    edit_.SetLayout(TextWidth(), false, 1);
    x = edit_.CaretRowCol().col - leftCol_;
    y = 0;
    // False when the caret is scrolled out of the text part.
    return x >= 0 && x < TextWidth();
}

bool ComboBox::HandleKey(const Event& e) {
    if (e.kind != Event::Kind::Key) return false;
    const bool plain = !e.ctrl && !e.alt;
    if ((e.alt && !e.ctrl && e.key == kKeyDown) || (plain && e.key == kKeyF1 + 3)) {
        DropDown();
        return true;
    }
    if (plain && (e.key == kKeyUp || e.key == kKeyDown) && !items_.empty()) {
        // With nothing chosen, Down starts at the first entry and Up at the last. At either end
        // the clamp leaves the index unchanged, so the key is used up without raising events.
        int i = listIndex_ < 0 ? (e.key == kKeyDown ? 0 : ListCount() - 1)
                               : listIndex_ + (e.key == kKeyDown ? 1 : -1);
        i = std::clamp(i, 0, ListCount() - 1);
        if (i != listIndex_) SetListIndex(i);
        return true;
    }
    edit_.SetLayout(TextWidth(), false, 1);
    const EditResult r = edit_.HandleKey(e);
    // Unused keys go back to the caller, which leaves Tab order and the form's default buttons
    // working.
    if (r == EditResult::Ignored) return false;
    KeepCaretVisible();
    if (r == EditResult::Changed) {
        SyncListIndex();
        RaiseChange();
    }
    return true;
}

void ComboBox::HandleMouse(const Event& e, int x, int) {
    if (e.button != kLeftButton) return;
    if (e.action == MouseAction::Press || e.action == MouseAction::DoubleClick) {
        if (x >= Width() - 1) {
            DropDown();
            return;
        }
        edit_.SetLayout(TextWidth(), false, 1);
        edit_.MoveCaret(edit_.PosAt(0, leftCol_ + std::max(x, 0)), e.shift);
    } else if (e.action == MouseAction::Drag && x < Width() - 1) {
        // A drag past the left edge gives a negative x, which counts as the first visible column.
        edit_.MoveCaret(edit_.PosAt(0, leftCol_ + std::max(x, 0)), true);
        KeepCaretVisible();
    }
}

}  // namespace forms
