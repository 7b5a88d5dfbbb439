/*
 * Shows and scrolls a text whose content, caret and selection live in edit_, while this class adds
 * the scroll position, the mark, the drawing and the mouse. Sync is the hinge: it hands the
 * current width, wrapping and height to edit_ and clamps the scroll position, so methods call it
 * before they rely on rows. Keys and clicks go to edit_ first, then KeepCaretVisible moves the
 * view after the caret. Edits that change the text drop the mark and raise Change.
 */
#include "forms/text_box.h"

#include <algorithm>

#include "forms/display_text.h"
#include "forms/look.h"

namespace forms {

namespace {

constexpr std::uint8_t kSelectionFg = 15, kSelectionBg = 1;
constexpr std::uint8_t kMarkFg = 0, kMarkBg = 3;

// CR and LF count as blanks, so a word picked by double-click ends at its line break.
bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

TextBox::TextBox(std::string name, bool multiLine) : Control(std::move(name)) {
    edit_.SetMultiLine(multiLine);
    SetBackColor(15);
    SetForeColor(0);
}

void TextBox::SetText(std::string text) {
    if (text == edit_.Text()) return;
    edit_.SetText(text);
    topRow_ = 0;
    leftCol_ = 0;
    markLength_ = 0;
    RaiseChange();
}

// Out-of-range values are cut to the text: with 10 bytes, start 8 and length 5 mark bytes 8 and 9.
// A length that ends up 0 removes the mark and leaves the view where it is.
void TextBox::SetMark(int start, int length) {
    const int size = static_cast<int>(edit_.Text().size());
    markStart_ = std::clamp(start, 0, size);
    markLength_ = std::clamp(length, 0, size - markStart_);
    if (markLength_ == 0) return;
    Sync();
    const RowCol rc = CaretRowCol(edit_.Text(), edit_.Encoding(), edit_.Rows(),
                                  static_cast<std::size_t>(markStart_));
    const int h = TextHeight();
    if (rc.row < topRow_) topRow_ = rc.row;
    if (rc.row >= topRow_ + h) topRow_ = rc.row - h + 1;
    if (MultiLine() && !Wraps()) {
        // A quarter of the width before the mark, but never past the last column the
        // horizontal scroll bar reaches.
        const int w = TextWidth();
        if (rc.col < leftCol_ || rc.col >= leftCol_ + w) {
            // With a width of 40, a longest row of 105 and the mark at column 100, the wish is 100
            // - 10 = 90, but the bar ends at 66, so the mark appears in cell 34.
            leftCol_ = std::clamp(rc.col - w / 4, 0, HBarModel().max);
        }
    }
    Sync();
}

void TextBox::SetSelStart(int v) {
    edit_.SetSelStart(v);
    KeepCaretVisible();
}

void TextBox::SetSelLength(int v) {
    edit_.SetSelLength(v);
    KeepCaretVisible();
}

void TextBox::SetSelText(std::string text) {
    // Compared before the replacement, because afterwards the old selection is gone. Putting the
    // same text back moves the view to the caret but keeps the mark and raises no Change.
    const bool changes = edit_.SelText() != text;
    edit_.SetSelText(text);
    KeepCaretVisible();
    if (changes) {
        markLength_ = 0;
        RaiseChange();
    }
}

void TextBox::Sync() const {
    edit_.SetLayout(TextWidth(), Wraps(), TextHeight());
    const int rows = static_cast<int>(edit_.Rows().size());
    // Keeps the last page full: 30 rows in a height of 10 allow top rows 0 to 20, and a text
    // shorter than the box stays at 0. Callers may therefore set topRow_ freely and call Sync.
    topRow_ = std::clamp(topRow_, 0, std::max(rows - TextHeight(), 0));
    if (Wraps()) leftCol_ = 0;
    leftCol_ = std::max(leftCol_, 0);
}

int TextBox::RowCount() const {
    Sync();
    return static_cast<int>(edit_.Rows().size());
}

void TextBox::SetTopRow(int row) {
    topRow_ = row;
    Sync();
}

int TextBox::LongestRow() const {
    Sync();
    // Counting cells walks the whole text, so the result is kept until the text's revision or the
    // width changes. The initial width of -1 forces the first count.
    if (longestRevision_ != edit_.Revision() || longestWidth_ != TextWidth()) {
        int longest = 0;
        for (const TextRow& r : edit_.Rows())
            longest = std::max(longest, CellCount(edit_.Text(), edit_.Encoding(), r.start, r.end));
        longestRow_ = longest;
        longestRevision_ = edit_.Revision();
        longestWidth_ = TextWidth();
    }
    return longestRow_;
}

void TextBox::KeepCaretVisible() {
    Sync();
    const RowCol rc = edit_.CaretRowCol();
    const int h = TextHeight();
    if (rc.row < topRow_) topRow_ = rc.row;
    if (rc.row >= topRow_ + h) topRow_ = rc.row - h + 1;
    if (!Wraps()) {
        const int w = TextWidth();
        // Going left leaves a quarter of the width before the caret, going right moves just far
        // enough. With a width of 40, a caret at column 50 left of the view gives 40, and one at
        // column 100 right of it gives 61.
        if (rc.col < leftCol_) leftCol_ = std::max(rc.col - w / 4, 0);
        if (rc.col >= leftCol_ + w) leftCol_ = rc.col - w + 1;
    }
    Sync();
}

ScrollModel TextBox::VBarModel() const {
    ScrollModel m;
    m.min = 0;
    // RowCount runs Sync, so topRow_ is already clamped when it is read below.
    m.max = std::max(RowCount() - TextHeight(), 0);
    m.value = topRow_;
    m.largeChange = std::max(TextHeight() - 1, 1);
    return m;
}

ScrollModel TextBox::HBarModel() const {
    ScrollModel m;
    // The extra column in the maximum leaves room for the caret behind the longest row: 50 cells
    // in a width of 40 scroll up to 11, which shows columns 11 to 50.
    m.min = 0;
    // Wrapped rows fit the width (the blanks where a row wraps may pass the edge unseen).
    m.max = Wraps() ? 0 : std::max(LongestRow() - TextWidth() + 1, 0);
    m.value = leftCol_;
    m.largeChange = std::max(TextWidth() - 1, 1);
    return m;
}

void TextBox::Draw(Painter& p) const {
    Sync();
    const std::uint8_t fg = static_cast<std::uint8_t>(EffectiveEnabled() ? ForeColor()
                                                                          : look::kDisabledFg);
    const std::uint8_t bg = static_cast<std::uint8_t>(BackColor());
    const int w = TextWidth();
    const int h = TextHeight();
    p.Fill(0, 0, Width(), Height(), U' ', fg, bg);

    const std::string& text = edit_.Text();
    const TextEncoding encoding = edit_.Encoding();
    const auto& rows = edit_.Rows();
    const std::size_t selFrom = static_cast<std::size_t>(edit_.SelStart());
    const std::size_t selTo = selFrom + static_cast<std::size_t>(edit_.SelLength());
    const std::size_t markFrom = static_cast<std::size_t>(markStart_);
    // Both ranges exclude their end, so a length of 0 matches no cell. Where they overlap, the
    // selection's colours win over the mark's.
    const std::size_t markTo = markFrom + static_cast<std::size_t>(markLength_);
    for (int y = 0; y < h && topRow_ + y < static_cast<int>(rows.size()); ++y) {
        const TextRow& r = rows[topRow_ + y];
        // Skip the cells scrolled off to the left; a double-width character cut by the left
        // edge leaves its visible half blank.
        std::size_t pos = r.start;
        int c = 0;
        while (c < leftCol_ && pos < r.end) {
            c += UnitColumns(text, pos, encoding);
            pos += CellLength(text, pos, encoding);
        }
        // Is 1 when a double-width character was cut: with leftCol_ 5 and the character on columns
        // 4 and 5, c ends at 6 and cell 0 keeps the background.
        int x = c - leftCol_;
        while (x < w && pos < r.end) {
            const bool selected = pos >= selFrom && pos < selTo;
            const bool marked = pos >= markFrom && pos < markTo;
            const std::uint8_t cellFg = selected ? kSelectionFg : marked ? kMarkFg : fg;
            const std::uint8_t cellBg = selected ? kSelectionBg : marked ? kMarkBg : bg;
            // Moves pos on to the next unit, so the selection and mark tests have to come before
            // it.
            const char32_t cell = NextDisplayUnit(text, pos, encoding);
            if (GlyphColumns(cell) == 2) {
                // Shown whole or, in the last cell of the row, as a blank: never cut.
                const bool fits = x + 1 < w;
                p.Put(x, y, fits ? cell : U' ', cellFg, cellBg);
                if (fits) p.Put(x + 1, y, kWideTail, cellFg, cellBg);
                x += 2;
            } else {
                p.Put(x, y, cell, cellFg, cellBg);
                ++x;
            }
        }
        // A selected line break shows as one selected blank after the row's text.
        if (!r.softEnd && r.end < text.size() && r.end >= selFrom && r.end < selTo && x < w &&
            pos == r.end)
            p.Put(x, y, U' ', kSelectionFg, kSelectionBg);
    }
    if (HasVBar()) DrawScrollBar(p, Width() - 1, 0, h, false, VBarModel(), false);
    if (HasHBar()) DrawScrollBar(p, 0, Height() - 1, w, true, HBarModel(), false);
}

bool TextBox::Caret(int& x, int& y) const {
    Sync();
    const RowCol rc = edit_.CaretRowCol();
    y = rc.row - topRow_;
    // A caret behind a row that fills the width is held in the last column: column 40 in a width
    // of 40 shows at 39.
    x = std::min(rc.col - leftCol_, TextWidth() - 1);
    return y >= 0 && y < TextHeight() && x >= 0;
}

bool TextBox::HandleKey(const Event& e) {
    Sync();
    const int caretRowBefore = edit_.CaretRowCol().row;
    const EditResult r = edit_.HandleKey(e);
    if (r == EditResult::Ignored) return false;
    // A page key scrolls the text by the rows the caret moved, so the caret keeps its place
    // on screen and even the first press shows a new page.
    if (e.key == kKeyPageUp || e.key == kKeyPageDown) {
        // If Page Down takes the caret from row 3 to row 12, the top row goes from 0 to 9 and the
        // caret stays on screen row 3, unless Sync clamps the scroll at the end of the text.
        topRow_ += edit_.CaretRowCol().row - caretRowBefore;
        Sync();
    }
    KeepCaretVisible();
    if (r == EditResult::Changed) {
        markLength_ = 0;
        RaiseChange();
    }
    return true;
}

std::size_t TextBox::PosAtCell(int x, int y) const {
    Sync();
    // A pointer left of the box counts as its first cell, so a drag beyond that edge still gives a
    // position in the row.
    return edit_.PosAt(topRow_ + y, leftCol_ + std::max(x, 0));
}

// A left press records in capture_ which part it hit, and Drag and Release go to that part
// wherever the pointer has moved since. The wheel scrolls without moving the caret, which may
// leave the view.
void TextBox::HandleMouse(const Event& e, int x, int y) {
    Sync();
    const int w = TextWidth();
    const int h = TextHeight();
    switch (e.action) {
        case MouseAction::WheelUp:
        case MouseAction::WheelDown:
            topRow_ += e.action == MouseAction::WheelUp ? -3 : 3;
            Sync();
            return;
        case MouseAction::Press:
        case MouseAction::DoubleClick:
            if (e.button != kLeftButton) return;
            if (HasVBar() && x == Width() - 1 && y < h) {
                capture_ = Capture::VBar;
                topRow_ = barMouse_.Apply(VBarModel(), e.action, y, h);
                Sync();
                return;
            }
            if (HasHBar() && y == Height() - 1) {
                capture_ = Capture::HBar;
                // With both bars shown, the corner cell has x equal to w: it is captured here but
                // scrolls nothing.
                if (x < w) leftCol_ = barMouse_.Apply(HBarModel(), e.action, x, w);
                Sync();
                return;
            }
            capture_ = Capture::Text;
            if (e.action == MouseAction::DoubleClick) {
                // Select the word under the pointer.
                const std::string& text = edit_.Text();
                std::size_t from = PosAtCell(x, y), to = from;
                while (from > 0 && !IsBlankByte(text[from - 1])) --from;
                while (to < text.size() && !IsBlankByte(text[to])) ++to;
                // The first move drops the old selection and sets its fixed end, the second
                // extends to the word's end. In "e4 e5 Nf3", a double-click on byte 4 selects
                // bytes 3 and 4.
                edit_.MoveCaret(from, false);
                edit_.MoveCaret(to, true);
            } else {
                edit_.MoveCaret(PosAtCell(x, y), e.shift);
            }
            KeepCaretVisible();
            if (e.action == MouseAction::Press) RaiseClick();
            return;
        case MouseAction::Drag:
        case MouseAction::Release:
            if (capture_ == Capture::VBar) {
                topRow_ = barMouse_.Apply(VBarModel(), e.action, y, h);
            } else if (capture_ == Capture::HBar) {
                leftCol_ = barMouse_.Apply(HBarModel(), e.action, x, w);
            } else if (capture_ == Capture::Text) {
                // Dragging past an edge scrolls that way.
                if (y < 0) topRow_ = std::max(topRow_ - 1, 0);
                if (y >= h) ++topRow_;
                Sync();
                // The row is clamped to the box after the scroll step, so the selection reaches
                // the row that has just come into view.
                edit_.MoveCaret(PosAtCell(x, std::clamp(y, 0, h - 1)), true);
                KeepCaretVisible();
            }
            Sync();
            // Cleared last, so that the release position itself still takes effect.
            if (e.action == MouseAction::Release) capture_ = Capture::None;
            return;
    }
}

}  // namespace forms
