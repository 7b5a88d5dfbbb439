#pragma once
// TextBox: an editable box of text. Single-line by default; a multi-line box shows its lines
// (separated by CR LF) on several rows and, without a horizontal scroll bar or with WordWrap
// on, wraps them at blanks. Wrapping is display only: the text keeps its own line breaks, and
// the caret, selection, clicks, the mark and the vertical scroll bar work on the wrapped rows.
// The caret is the terminal cursor. Keys are those of TextEdit (typing, Backspace, Delete,
// Home/End, arrows, Page keys, Shift to select, Shift+Del / Ctrl+Ins / Shift+Ins); the mouse
// places the caret, drags a selection, double-clicks a word, and works the vertical scroll bar
// and the wheel. Change is raised when the text changes, by typing or by code (only when the
// value differs); Click after a left press has placed the caret in the text. A mark, apart
// from the selection, shows one stretch of the text in another colour (the move of the shown
// position, in a box of moves).
#include <string>

#include "forms/control.h"
#include "forms/scroll_bar.h"
#include "forms/text_edit.h"

namespace forms {

// ScrollBars values.
constexpr int kScrollNone = 0;
constexpr int kScrollHorizontal = 1;
constexpr int kScrollVertical = 2;
constexpr int kScrollBoth = 3;

class TextBox : public Control {
public:
    explicit TextBox(std::string name = {}, bool multiLine = false);
    TextBox(const TextBox& other) = default;

    const std::string& Text() const { return edit_.Text(); }
    // Replaces the text (caret to the start); raises Change when it differs.
    void SetText(std::string text);

    bool MultiLine() const { return edit_.MultiLine(); }
    void SetMultiLine(bool v) { edit_.SetMultiLine(v); }
    int ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int v) { scrollBars_ = v & 3; }
    // Word wrap even with a horizontal scroll bar, which then has nothing to scroll: a long
    // line of moves is read row by row instead of sideways.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    // Read-only: the text can be scrolled, selected and copied, not changed.
    bool Locked() const { return edit_.Locked(); }
    void SetLocked(bool v) { edit_.SetLocked(v); }

    // Byte positions in Text; a CR LF line end counts two.
    int SelStart() const { return edit_.SelStart(); }
    int SelLength() const { return edit_.SelLength(); }
    std::string SelText() const { return edit_.SelText(); }
    void SetSelStart(int v);
    void SetSelLength(int v);
    // Replaces the selection (raises Change when that changes the text).
    void SetSelText(std::string text);

    // The marked stretch (byte positions, length 0 for none); any change of the text clears
    // it. Setting it scrolls it into view without moving the caret.
    int MarkStart() const { return markStart_; }
    int MarkLength() const { return markLength_; }
    void SetMark(int start, int length);

    // First row shown (rows as laid out on screen).
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int RowCount() const;

    void Draw(Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const Event& e) override;
    void HandleMouse(const Event& e, int x, int y) override;
    bool Caret(int& x, int& y) const override;

private:
    bool HasVBar() const { return MultiLine() && (scrollBars_ & kScrollVertical) && Width() > 1; }
    bool HasHBar() const {
        return MultiLine() && (scrollBars_ & kScrollHorizontal) && Height() > 1;
    }
    // Whether the rows are wrapped at the box's width.
    bool Wraps() const { return MultiLine() && (wordWrap_ || !(scrollBars_ & kScrollHorizontal)); }
    int TextWidth() const { return std::max(Width() - (HasVBar() ? 1 : 0), 1); }
    int TextHeight() const { return std::max(Height() - (HasHBar() ? 1 : 0), 1); }
    int LongestRow() const;
    // Brings the layout up to the box's size and clamps the scroll position.
    void Sync() const;
    void KeepCaretVisible();
    std::size_t PosAtCell(int x, int y) const;
    void AfterEdit(EditResult r, const std::string& before);
    ScrollModel VBarModel() const;
    ScrollModel HBarModel() const;

    mutable TextEdit edit_;
    int scrollBars_ = kScrollNone;
    bool wordWrap_ = false;
    int markStart_ = 0;
    int markLength_ = 0;
    mutable int topRow_ = 0;
    mutable int leftCol_ = 0;
    mutable int longestRow_ = 0;
    mutable unsigned longestRevision_ = ~0u;
    mutable int longestWidth_ = -1;
    ScrollBarMouse barMouse_;
    enum class Capture { None, Text, VBar, HBar } capture_ = Capture::None;
};

}  // namespace forms
