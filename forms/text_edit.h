#pragma once
// The editing model of a text box, without any drawing: the text bytes (lines separated by
// CR LF), the caret and the selection, and what each editing key does to them. The text is
// shown in the encoding its bytes have (display_text.h); typed and pasted characters are
// written in that encoding, so a Windows-1252 name stays Windows-1252 while it is edited.
// Positions count bytes of the text; a CR LF pair counts as two but the caret never stops
// between them.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event.h"
#include "forms/text_wrap.h"

namespace forms {

// Cut, copy and paste between the program's text boxes (Shift+Del, Ctrl+Ins, Shift+Ins). It
// holds UTF-8, whatever the encoding of the text it was taken from.
std::string& TextBoxClipboard();

enum class EditResult {
    Ignored,   // not an editing key: the form or the menu bar handles it
    Consumed,  // handled; the text is unchanged (caret or selection may have moved)
    Changed,   // the text changed
};

class TextEdit {
public:
    // multiLine: Enter starts a new line and Up/Down/Page keys move between rows.
    explicit TextEdit(bool multiLine = true) : multiLine_(multiLine) {}

    // Layout used by Home/End, Up/Down and the Page keys.
    void SetMultiLine(bool on) { multiLine_ = on; }
    bool MultiLine() const { return multiLine_; }
    void SetLayout(int width, bool wrap, int pageRows);
    // A locked text box can be read, scrolled, selected and copied, not changed.
    void SetLocked(bool on) { locked_ = on; }
    bool Locked() const { return locked_; }

    const std::string& Text() const { return text_; }
    // Grows by one with every change of the text (lets views cache what they derive from it).
    unsigned Revision() const { return revision_; }
    // Replaces the whole text; the caret goes to the start and nothing is selected.
    void SetText(std::string_view text);

    int SelStart() const { return static_cast<int>(std::min(caret_, anchor_)); }
    int SelLength() const {
        return static_cast<int>(caret_ > anchor_ ? caret_ - anchor_ : anchor_ - caret_);
    }
    std::string SelText() const { return text_.substr(SelStart(), SelLength()); }
    // Places the caret (clamped to the text) and clears the selection.
    void SetSelStart(int pos);
    // Selects length bytes from SelStart (clamped to the end of the text).
    void SetSelLength(int length);
    // Replaces the selection (inserts at the caret when none) and puts the caret after it.
    void SetSelText(std::string_view text);
    // Types UTF-8 characters in place of the selection, written in the text's encoding. A
    // Windows-1252 text that has no byte for one of them becomes UTF-8 as a whole first, so
    // that it keeps showing what it showed.
    void TypeText(std::string_view utf8);

    // The encoding the text is shown in.
    TextEncoding Encoding() const;

    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    // Moves the caret; extend keeps the anchor so the selection grows or shrinks.
    void MoveCaret(std::size_t pos, bool extend);
    void SelectAll();

    // Editing and caret keys, Shift+Del / Ctrl+Ins / Shift+Ins. Ctrl+letter and Alt+key are
    // left to the form (menu shortcuts), as are Tab and Esc, and Enter when single-line.
    EditResult HandleKey(const Event& key);

    // Rows of the current layout (recomputed after each change).
    const std::vector<TextRow>& Rows() const;
    RowCol CaretRowCol() const { return forms::CaretRowCol(text_, Encoding(), Rows(), caret_); }
    std::size_t PosAt(int row, int col) const {
        return forms::CaretPosAt(text_, Encoding(), Rows(), row, col);
    }

private:
    std::size_t Snap(std::size_t pos) const;  // clamp, and never between CR and LF
    std::size_t NextPos(std::size_t pos) const;
    std::size_t PrevPos(std::size_t pos) const;
    std::size_t WordLeft(std::size_t pos) const;
    std::size_t WordRight(std::size_t pos) const;
    void Replace(std::size_t from, std::size_t to, std::string_view with);
    bool DeleteSelection();
    void MoveVertically(int rows, bool extend);

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    int desiredCol_ = -1;  // column kept while moving up and down
    bool multiLine_ = true;
    bool locked_ = false;
    int width_ = 80;
    bool wrap_ = true;
    int pageRows_ = 1;
    unsigned revision_ = 0;
    mutable std::vector<TextRow> rows_;
    mutable bool rowsValid_ = false;
    mutable TextEncoding encoding_ = TextEncoding::Utf8;
    mutable unsigned encodingRevision_ = 0;  // the revision encoding_ was found for
};

}  // namespace forms
