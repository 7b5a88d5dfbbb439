/*
 * Keeps a text with its caret and selection and turns key events into edits and caret moves.
 * Positions are byte offsets; the selection lies between anchor_ and caret_, and is empty when
 * they are equal. Changes to the text raise revision_ and drop the laid-out rows, and Encoding and
 * Rows work their results out again when next asked. Row-based moves such as Up, Home and End
 * depend on the width last given to SetLayout, so the owner sets that before passing keys on.
 */
#include "forms/text_edit.h"

#include "forms/screen.h"

namespace forms {

// One clipboard shared by all boxes. HandleKey stores UTF-8 in it whatever the encoding of the
// source text, so text can be pasted into a box with another encoding.
std::string& TextBoxClipboard() {
    static std::string clipboard;
    return clipboard;
}

namespace {

bool IsWordByte(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

// Lets through printable code points only: 0xE9 passes, while control codes, 127, the range 0x80
// to 0x9F, surrogates and codes past the end of Unicode do not.
bool IsTypedCharacter(const Event& e) {
    return e.key >= 32 && e.key < 0x110000 && e.key != 127 && !(e.key >= 0x80 && e.key < 0xA0) &&
           !(e.key >= 0xD800 && e.key < 0xE000) && !e.ctrl && !e.alt;
}

}  // namespace

void TextEdit::SetLayout(int width, bool wrap, int pageRows) {
    // Only the width and wrapping shape the rows; pageRows_ merely sets how far the Page keys go,
    // so changing it keeps the layout.
    if (width != width_ || wrap != wrap_) rowsValid_ = false;
    width_ = std::max(width, 1);
    wrap_ = wrap;
    pageRows_ = std::max(pageRows, 1);
}

const std::vector<TextRow>& TextEdit::Rows() const {
    if (!rowsValid_) {
        rows_ = LayoutText(text_, Encoding(), width_, wrap_ && multiLine_);
        rowsValid_ = true;
    }
    return rows_;
}

void TextEdit::SetText(std::string_view text) {
    text_.assign(text);
    ++revision_;
    rowsValid_ = false;
    caret_ = anchor_ = 0;
    desiredCol_ = -1;
}

std::size_t TextEdit::Snap(std::size_t pos) const {
    pos = std::min(pos, text_.size());
    // A position between CR and LF moves before the pair, so no caret or edit can split a line
    // end: in "ab\r\ncd", 3 becomes 2.
    if (pos > 0 && pos < text_.size() && text_[pos - 1] == '\r' && text_[pos] == '\n') --pos;
    return pos;
}

void TextEdit::SetSelStart(int pos) {
    caret_ = anchor_ = Snap(static_cast<std::size_t>(std::max(pos, 0)));
    desiredCol_ = -1;
}

void TextEdit::SetSelLength(int length) {
    const std::size_t start = SelStart();
    // The caret goes to the far end, so a later Shift+arrow moves the end of the selection and its
    // start stays fixed.
    anchor_ = start;
    caret_ = Snap(start + static_cast<std::size_t>(std::max(length, 0)));
    if (caret_ < start) caret_ = start;
    desiredCol_ = -1;
}

TextEncoding TextEdit::Encoding() const {
    if (encodingRevision_ != revision_) {
        encoding_ = DetectTextEncoding(text_);
        encodingRevision_ = revision_;
    }
    return encoding_;
}

void TextEdit::SetSelText(std::string_view text) {
    const std::size_t start = SelStart();
    Replace(start, start + SelLength(), text);
}

void TextEdit::TypeText(std::string_view utf8) {
    const std::size_t from = SelStart();
    const std::size_t to = from + SelLength();
    const TextEncoding encoding = Encoding();
    std::string bytes;
    // The text keeps its encoding as long as that can express what is typed; otherwise the whole
    // text is converted to UTF-8 below.
    if (FromUtf8(utf8, encoding, bytes)) {
        // Windows-1252 bytes that happen to complete a UTF-8 sequence would change how the
        // whole text shows; such a text goes the UTF-8 way below instead.
        std::string result = text_;
        result.replace(from, to - from, bytes);
        const TextEncoding after = DetectTextEncoding(result);
        if (encoding == TextEncoding::Utf8 || after != TextEncoding::Utf8 ||
            ToUtf8(result, TextEncoding::Windows1252) == result) {
            Replace(from, to, bytes);
            return;
        }
    }
    std::string before = ToUtf8(std::string_view(text_).substr(0, from), encoding);
    std::string typed;
    FromUtf8(utf8, TextEncoding::Utf8, typed);
    text_ = before + ToUtf8(std::string_view(text_).substr(to), encoding);
    // The insertion point is before.size(), not from, since conversion can lengthen the text: one
    // "é" ahead of the caret takes one byte in Windows-1252 and two in UTF-8. The selected part
    // was already left out of text_, so nothing more is removed here.
    Replace(before.size(), before.size(), typed);
}

void TextEdit::MoveCaret(std::size_t pos, bool extend) {
    caret_ = Snap(pos);
    if (!extend) anchor_ = caret_;
}

void TextEdit::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

// The common last step of edits at the selection. The revision and the rows must be invalidated
// together with the text, or Encoding and Rows would go on describing the old bytes.
void TextEdit::Replace(std::size_t from, std::size_t to, std::string_view with) {
    text_.replace(from, to - from, with);
    ++revision_;
    rowsValid_ = false;
    caret_ = anchor_ = Snap(from + with.size());
    desiredCol_ = -1;
}

bool TextEdit::DeleteSelection() {
    if (caret_ == anchor_) return false;
    const std::size_t start = SelStart();
    Replace(start, start + SelLength(), {});
    return true;
}

std::size_t TextEdit::NextPos(std::size_t pos) const {
    if (pos >= text_.size()) return text_.size();
    // CR LF counts as one step, as it does in PrevPos, so an arrow key or Delete takes both bytes
    // at once.
    const int br = LineBreakLength(text_, pos);
    return pos + (br > 0 ? br : CellLength(text_, pos, Encoding()));
}

std::size_t TextEdit::PrevPos(std::size_t pos) const {
    if (pos == 0) return 0;
    if (pos >= 2 && text_[pos - 1] == '\n' && text_[pos - 2] == '\r') return pos - 2;
    return UnitStartBefore(text_, pos, Encoding());
}

// Skips blanks first and then the word, ending at a word's start: in "one two", 7 goes to 4 and
// then to 0. WordRight skips the word first, so 0 goes to 4.
std::size_t TextEdit::WordLeft(std::size_t pos) const {
    while (pos > 0 && !IsWordByte(text_[pos - 1])) pos = PrevPos(pos);
    while (pos > 0 && IsWordByte(text_[pos - 1])) pos = PrevPos(pos);
    return pos;
}

std::size_t TextEdit::WordRight(std::size_t pos) const {
    while (pos < text_.size() && IsWordByte(text_[pos])) pos = NextPos(pos);
    while (pos < text_.size() && !IsWordByte(text_[pos])) pos = NextPos(pos);
    return pos;
}

void TextEdit::MoveVertically(int rows, bool extend) {
    const RowCol rc = CaretRowCol();
    // Remembers the column where a run of vertical moves began. A caret at column 8 that crosses a
    // row of 3 cells returns to column 8 on the next longer row; a sideways move or an edit sets
    // it back to -1.
    if (desiredCol_ < 0) desiredCol_ = rc.col;
    const int keep = desiredCol_;
    MoveCaret(PosAt(rc.row + rows, keep), extend);
    desiredCol_ = keep;
}

EditResult TextEdit::HandleKey(const Event& e) {
    if (e.kind != Event::Kind::Key) return EditResult::Ignored;
    const bool shift = e.shift;

    // Clipboard keys of the text box itself; Ctrl+X/C/V belong to the menu.
    if (e.key == kKeyInsert && e.ctrl && !shift && !e.alt) {
        if (caret_ != anchor_) TextBoxClipboard() = ToUtf8(SelText(), Encoding());
        return EditResult::Consumed;
    }
    if (e.key == kKeyInsert && shift && !e.ctrl && !e.alt) {
        if (locked_) return EditResult::Consumed;
        const std::string paste = TextBoxClipboard();
        if (paste.empty()) return EditResult::Consumed;
        TypeText(paste);
        return EditResult::Changed;
    }
    if (e.key == kKeyDelete && shift && !e.ctrl && !e.alt) {
        if (caret_ == anchor_) return EditResult::Consumed;
        // The copy comes before the locked test, so in a read-only box Shift+Del still copies and
        // only the removal is left out.
        TextBoxClipboard() = ToUtf8(SelText(), Encoding());
        if (locked_) return EditResult::Consumed;
        DeleteSelection();
        return EditResult::Changed;
    }
    if (e.alt) return EditResult::Ignored;

    if (IsTypedCharacter(e)) {
        if (locked_) return EditResult::Consumed;
        TypeText(EncodeUtf8(e.key));
        return EditResult::Changed;
    }

    const auto move = [&](std::size_t pos) {
        MoveCaret(pos, shift);
        desiredCol_ = -1;
        return EditResult::Consumed;
    };
    const bool ctrl = e.ctrl;
    switch (e.key) {
        case kKeyEnter:
            // Ignored rather than consumed, which lets the caller put Enter to other use in a
            // single-line box.
            if (!multiLine_ || ctrl) return EditResult::Ignored;
            if (locked_) return EditResult::Consumed;
            SetSelText("\r\n");
            return EditResult::Changed;
        case kKeyBackspace:
            if (ctrl) return EditResult::Ignored;
            if (locked_) return EditResult::Consumed;
            if (DeleteSelection()) return EditResult::Changed;
            // With nothing to delete the key still counts as handled, so Backspace at the start of
            // the text is not passed on.
            if (caret_ == 0) return EditResult::Consumed;
            Replace(PrevPos(caret_), caret_, {});
            return EditResult::Changed;
        case kKeyDelete:
            if (ctrl) return EditResult::Ignored;
            if (locked_) return EditResult::Consumed;
            if (DeleteSelection()) return EditResult::Changed;
            if (caret_ >= text_.size()) return EditResult::Consumed;
            Replace(caret_, NextPos(caret_), {});
            return EditResult::Changed;
        case kKeyLeft:
            if (ctrl) return move(WordLeft(caret_));
            // Without Shift, an arrow only collapses the selection to its edge on that side: with
            // 3 to 7 selected, Left goes to 3 and Right to 7, not a character beyond.
            if (!shift && caret_ != anchor_) return move(static_cast<std::size_t>(SelStart()));
            return move(PrevPos(caret_));
        case kKeyRight:
            if (ctrl) return move(WordRight(caret_));
            if (!shift && caret_ != anchor_)
                return move(static_cast<std::size_t>(SelStart() + SelLength()));
            return move(NextPos(caret_));
        case kKeyHome:
            if (ctrl) return move(0);
            return move(PosAt(CaretRowCol().row, 0));
        case kKeyEnd:
            if (ctrl) return move(text_.size());
            // The column is larger than any real row, which makes this a request for the row's
            // end. The row is the one laid out on screen, so in wrapped text End stays within that
            // piece of the line.
            return move(PosAt(CaretRowCol().row, 1 << 30));
        case kKeyUp:
        case kKeyDown:
        case kKeyPageUp:
        case kKeyPageDown: {
            if (!multiLine_ || ctrl) return EditResult::Ignored;
            const int step = (e.key == kKeyUp || e.key == kKeyDown) ? 1 : pageRows_;
            const bool up = e.key == kKeyUp || e.key == kKeyPageUp;
            MoveVertically(up ? -step : step, shift);
            return EditResult::Consumed;
        }
        default:
            return EditResult::Ignored;
    }
}

}  // namespace forms
