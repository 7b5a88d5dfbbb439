/*
 * Draws a static caption and turns left-button mouse events into Click and DblClick. Each Draw
 * fills the box, parses the caption again and then takes one of two paths: a box one row high gets
 * a single clipped line, a taller one gets the rows that WrapCells returns. WrapCells keeps no
 * state, so other callers can use it on its own.
 */
#include "forms/label.h"

#include <algorithm>

#include "forms/display_text.h"
#include "forms/look.h"

namespace forms {

Label::Label(std::string name, std::string caption) : Control(std::move(name)) {
    SetCaption(std::move(caption));
    SetTabStop(false);
}

std::vector<std::u32string> WrapCells(const std::u32string& text, int width) {
    std::vector<std::u32string> rows;
    // A width of zero or less gives no rows at all, while empty text with a usable width gives one
    // empty row.
    if (width <= 0) return rows;
    // Hard breaks first.
    std::vector<std::u32string> paragraphs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The display rule shows CR and LF bytes as their glyphs; both forms break a line.
        bool cr = c == U'\r' || c == U'♪';
        bool lf = c == U'\n' || c == U'◙';
        if (cr || lf) {
            // CR LF counts as one break, so "a\r\n\r\nb" gives "a", an empty row and "b"; LF CR
            // would count as two.
            if (cr && i + 1 < text.size() && (text[i + 1] == U'\n' || text[i + 1] == U'◙')) ++i;
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += c;
        }
    }
    for (const std::u32string& para : paragraphs) {
        std::size_t pos = 0;
        if (para.empty()) rows.emplace_back();
        while (pos < para.size()) {
            std::size_t rest = para.size() - pos;
            if (rest <= static_cast<std::size_t>(width)) {
                rows.push_back(para.substr(pos));
                break;
            }
            // The search starts one cell past the row, so a word that fills it exactly stays
            // whole: "hello world" at width 5 finds the blank at 5 and gives "hello" and "world".
            // The blank itself is dropped.
            std::size_t cut = para.rfind(U' ', pos + width);
            if (cut == std::u32string::npos || cut <= pos) {
                // A hard break never parts a double-width character from its second cell.
                std::size_t take = static_cast<std::size_t>(width);
                // The index is valid because more than width cells remain. At width 1 the pair is
                // split after all, since taking 0 cells would loop forever.
                if (take > 1 && para[pos + take] == kWideTail) --take;
                rows.push_back(para.substr(pos, take));
                pos += take;
            } else {
                rows.push_back(para.substr(pos, cut - pos));
                pos = cut + 1;
            }
        }
    }
    return rows;
}

void Label::Draw(Painter& p) const {
    std::uint8_t fg = static_cast<std::uint8_t>(EffectiveEnabled() ? ForeColor() : look::kDisabledFg);
    std::uint8_t bg = static_cast<std::uint8_t>(BackColor());
    p.Fill(0, 0, Width(), Height(), U' ', fg, bg);
    AccessCaption cap = showsPieces_
                            ? ParseAccessCaption(Caption(), useMnemonic_, TextEncoding::Figurines)
                            : ParseAccessCaption(Caption(), useMnemonic_);
    auto place = [&](int len) {
        if (alignment_ == 1) return Width() - len;
        if (alignment_ == 2) return (Width() - len) / 2;
        return 0;
    };
    if (Height() <= 1) {
        int len = std::min<int>(static_cast<int>(cap.text.size()), Width());
        // Right-aligned and centred text that does not fit keeps its start visible.
        int x = std::max(0, place(len));
        p.Caption(x, 0, cap, fg, bg, fg == look::kDisabledFg ? fg : 4, len);
        return;
    }
    // Only the plain text is passed on here, so the access letter gets no colour of its own; rows
    // below the box are not drawn.
    std::vector<std::u32string> rows = WrapCells(cap.text, Width());
    for (int y = 0; y < Height() && y < static_cast<int>(rows.size()); ++y) {
        int len = static_cast<int>(rows[y].size());
        p.Cells(std::max(0, place(len)), y, rows[y], fg, bg, Width());
    }
}

void Label::HandleMouse(const Event& e, int, int) {
    if (e.button != kLeftButton) return;
    if (e.action == MouseAction::Press) RaiseClick();
    // The decoder sends DoubleClick in place of the second Press, so Click is raised here too: a
    // double click gives Click, Click, DblClick.
    if (e.action == MouseAction::DoubleClick) {
        RaiseClick();
        RaiseDblClick();
    }
}

}  // namespace forms
