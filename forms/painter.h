#pragma once
// Clipped drawing into the screen for one control: coordinates are the control's own, and
// nothing lands outside the clip rectangle (the parent's client area, intersected upwards).
// All text goes through DisplayCodePoints, so no stored byte reaches the screen as a control.
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/display_text.h"
#include "forms/screen.h"

namespace forms {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

// A caption with its "&" access marker taken out: "&&" is a literal "&", "&x" makes x the
// access key (the first one counts).
struct AccessCaption {
    std::u32string text;     // one code point per cell
    int accessPos = -1;      // cell of the access letter, -1 when none
    char32_t accessKey = 0;  // the access letter in lower case (ASCII letters and digits)
};
// The caption's cells follow its own encoding, or the one given (Figurines for piece captions).
AccessCaption ParseAccessCaption(std::string_view caption, bool useMnemonic = true);
AccessCaption ParseAccessCaption(std::string_view caption, bool useMnemonic,
                                 TextEncoding encoding);

// Lower-cases ASCII letters; other code points unchanged. Access keys compare through it.
char32_t FoldKey(char32_t k);

// The classic box characters.
enum class BoxStyle { Single, Double };

class Painter {
public:
    // originX/originY: the screen cell of local (0,0). clip: in screen coordinates.
    Painter(Screen& screen, int originX, int originY, Rect clip);

    // A painter for a region given in this painter's coordinates; the clip shrinks to it.
    Painter Sub(const Rect& local) const;

    void Put(int x, int y, char32_t ch, std::uint8_t fg, std::uint8_t bg) const;
    void Fill(int x, int y, int w, int h, char32_t ch, std::uint8_t fg, std::uint8_t bg) const;
    // Text bytes as displayed cells, at most maxCells of them; returns the cells written.
    int Text(int x, int y, std::string_view bytes, std::uint8_t fg, std::uint8_t bg,
             int maxCells = 1 << 20) const;
    // The same, but a text longer than maxCells ends with "…" in its last cell, so that a cut
    // name never looks like a whole one.
    int TextEllipsis(int x, int y, std::string_view bytes, std::uint8_t fg, std::uint8_t bg,
                     int maxCells) const;
    int Cells(int x, int y, std::u32string_view cells, std::uint8_t fg, std::uint8_t bg,
              int maxCells = 1 << 20) const;
    // A caption with its access letter in accessFg.
    int Caption(int x, int y, const AccessCaption& caption, std::uint8_t fg, std::uint8_t bg,
                std::uint8_t accessFg, int maxCells = 1 << 20) const;
    void Box(int x, int y, int w, int h, std::uint8_t fg, std::uint8_t bg,
             BoxStyle style = BoxStyle::Single) const;
    // Darkens what is already drawn (the drop shadow of windows, menus and buttons).
    void Shade(int x, int y, int w, int h) const;

    // Screen position of a local cell.
    int ScreenX(int x) const { return originX_ + x; }
    int ScreenY(int y) const { return originY_ + y; }
    const Rect& Clip() const { return clip_; }
    bool Visible(int x, int y) const { return clip_.Contains(originX_ + x, originY_ + y); }
    Screen& Target() const { return *screen_; }

private:
    Screen* screen_;
    int originX_;
    int originY_;
    Rect clip_;
};

}  // namespace forms
