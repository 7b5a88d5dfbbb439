/*
 * Turns local coordinates into screen cells and drops what falls outside the clip. Strings become
 * cells through DisplayCodePoints, and Cells then writes them one at a time through Put, which
 * clips each cell. Fill and Shade instead clip their whole rectangle first and go straight to the
 * screen. A painter keeps only a pointer to its Screen, so the screen must outlive it and the
 * painters Sub makes from it.
 */
#include "forms/painter.h"

#include <algorithm>

#include "forms/display_text.h"

namespace forms {

// Rectangles that only touch count as apart: spans 0..4 and 5..7 give x0 = 5 and x1 = 5, so the
// size is zero and loops over the result do nothing.
Rect Rect::Intersect(const Rect& o) const {
    int x0 = std::max(x, o.x);
    int y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w);
    int y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

char32_t FoldKey(char32_t k) { return (k >= U'A' && k <= U'Z') ? k + (U'a' - U'A') : k; }

AccessCaption ParseAccessCaption(std::string_view caption, bool useMnemonic) {
    return ParseAccessCaption(caption, useMnemonic, DetectTextEncoding(caption));
}

AccessCaption ParseAccessCaption(std::string_view caption, bool useMnemonic,
                                 TextEncoding encoding) {
    AccessCaption out;
    if (!useMnemonic) {
        out.text = DisplayCodePoints(caption, encoding);
        return out;
    }
    std::string stripped;
    std::size_t accessByte = std::string::npos;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        char c = caption[i];
        // A trailing "&" has no byte after it and stays in the text. "&&" records no position:
        // "A&&B &C" strips to "A&B C" with accessByte 4.
        if (c == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && accessByte == std::string::npos) accessByte = stripped.size();
            stripped += caption[i];
        } else {
            stripped += c;
        }
    }
    out.text = DisplayCodePoints(stripped, encoding);
    if (accessByte != std::string::npos) {
        // Bytes and cells need not match one to one, so the text before the letter is converted by
        // the same encoding and its cells are counted.
        out.accessPos = static_cast<int>(
            DisplayCodePoints(std::string_view(stripped).substr(0, accessByte), encoding).size());
        if (out.accessPos < static_cast<int>(out.text.size())) {
            unsigned char b = static_cast<unsigned char>(stripped[accessByte]);
            // A blank, control or non-ASCII byte gives no key, though accessPos still marks its
            // cell.
            if (b < 0x80 && b > 32) out.accessKey = FoldKey(b);
        } else {
            out.accessPos = -1;
        }
    }
    return out;
}

// Keeping the clip within the screen is what lets Shade use Screen::At, which checks no bounds.
Painter::Painter(Screen& screen, int originX, int originY, Rect clip)
    : screen_(&screen),
      originX_(originX),
      originY_(originY),
      clip_(clip.Intersect(Rect{0, 0, kScreenWidth, kScreenHeight})) {}

Painter Painter::Sub(const Rect& local) const {
    Rect screenRect{originX_ + local.x, originY_ + local.y, local.w, local.h};
    return Painter(*screen_, originX_ + local.x, originY_ + local.y, clip_.Intersect(screenRect));
}

void Painter::Put(int x, int y, char32_t ch, std::uint8_t fg, std::uint8_t bg) const {
    int sx = originX_ + x;
    int sy = originY_ + y;
    if (!clip_.Contains(sx, sy)) return;
    // Control characters never reach a cell; the display rule has mapped text already,
    // this guards drawing code that passes raw values.
    if (ch < 32 || ch == 127) ch = Windows1252Glyph(static_cast<std::uint8_t>(ch));
    // U+0080 to U+009F are control characters too, and the test above lets them through.
    if (ch >= 0x80 && ch < 0xA0) ch = U'\uFFFD';
    screen_->Put(sx, sy, ch, fg & 15, bg & 15);
}

// Writes ch as given, without Put's replacement of control characters, so callers must pass a
// printable one.
void Painter::Fill(int x, int y, int w, int h, char32_t ch, std::uint8_t fg,
                   std::uint8_t bg) const {
    Rect r = Rect{originX_ + x, originY_ + y, w, h}.Intersect(clip_);
    for (int yy = r.y; yy < r.y + r.h; ++yy)
        for (int xx = r.x; xx < r.x + r.w; ++xx) screen_->Put(xx, yy, ch, fg & 15, bg & 15);
}

int Painter::Text(int x, int y, std::string_view bytes, std::uint8_t fg, std::uint8_t bg,
                  int maxCells) const {
    return Cells(x, y, DisplayCodePoints(bytes), fg, bg, maxCells);
}

int Painter::TextEllipsis(int x, int y, std::string_view bytes, std::uint8_t fg, std::uint8_t bg,
                          int maxCells) const {
    const std::u32string cells = DisplayCodePoints(bytes);
    if (static_cast<int>(cells.size()) <= maxCells) return Cells(x, y, cells, fg, bg);
    if (maxCells <= 0) return 0;
    // Cells gets the whole text and a limit, not a shortened copy, so it can see a double-width
    // character split by the cut. Ten cells with maxCells 5 give four cells, then "…", and return
    // 5.
    const int kept = Cells(x, y, cells, fg, bg, maxCells - 1);
    Put(x + kept, y, U'…', fg, bg);
    return kept + 1;
}

int Painter::Cells(int x, int y, std::u32string_view cells, std::uint8_t fg, std::uint8_t bg,
                   int maxCells) const {
    const int size = static_cast<int>(cells.size());
    int n = std::min<int>(size, std::max(0, maxCells));
    for (int i = 0; i < n; ++i) {
        // Looks ahead by size, not n: with n = 4, a double-width character in cells 3 and 4 is
        // still recognised, and cell 3 becomes a blank.
        const bool wide = i + 1 < size && cells[i + 1] == kWideTail;
        if (!wide) {
            // A second cell whose character lies before the text shows as a blank.
            Put(x + i, y, cells[i] == kWideTail ? U' ' : cells[i], fg, bg);
            continue;
        }
        // A double-width character shows whole or not at all: cut by maxCells or by the
        // clip, its cells are blanks, so it never spills into what lies beside it.
        const bool whole = i + 1 < n && Visible(x + i, y) && Visible(x + i + 1, y);
        Put(x + i, y, whole ? cells[i] : U' ', fg, bg);
        if (i + 1 < n) Put(x + i + 1, y, whole ? kWideTail : U' ', fg, bg);
        ++i;
    }
    // Counts blanks and clipped cells too, so it is the advance in cells, not what became visible.
    return n;
}

int Painter::Caption(int x, int y, const AccessCaption& caption, std::uint8_t fg,
                     std::uint8_t bg, std::uint8_t accessFg, int maxCells) const {
    int n = Cells(x, y, caption.text, fg, bg, maxCells);
    // An access letter beyond the cut is not drawn, as it would land outside the caption's cells.
    if (caption.accessPos >= 0 && caption.accessPos < n)
        Put(x + caption.accessPos, y, caption.text[caption.accessPos], accessFg, bg);
    return n;
}

void Painter::Box(int x, int y, int w, int h, std::uint8_t fg, std::uint8_t bg,
                  BoxStyle style) const {
    // Corners need two cells each way; at exactly two, the edge fills below have zero length.
    if (w < 2 || h < 2) return;
    bool d = style == BoxStyle::Double;
    char32_t hz = d ? U'═' : U'─', vt = d ? U'║' : U'│';
    Put(x, y, d ? U'╔' : U'┌', fg, bg);
    Put(x + w - 1, y, d ? U'╗' : U'┐', fg, bg);
    Put(x, y + h - 1, d ? U'╚' : U'└', fg, bg);
    Put(x + w - 1, y + h - 1, d ? U'╝' : U'┘', fg, bg);
    Fill(x + 1, y, w - 2, 1, hz, fg, bg);
    Fill(x + 1, y + h - 1, w - 2, 1, hz, fg, bg);
    Fill(x, y + 1, 1, h - 2, vt, fg, bg);
    Fill(x + w - 1, y + 1, 1, h - 2, vt, fg, bg);
}

// Changes colours only, so the characters underneath stay readable in the shadow.
void Painter::Shade(int x, int y, int w, int h) const {
    Rect r = Rect{originX_ + x, originY_ + y, w, h}.Intersect(clip_);
    for (int yy = r.y; yy < r.y + r.h; ++yy)
        for (int xx = r.x; xx < r.x + r.w; ++xx) {
            Cell& c = screen_->At(xx, yy);
            c.fg = 8;
            c.bg = 0;
        }
}

}  // namespace forms
