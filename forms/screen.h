#pragma once
// The 80x25 cell screen every form draws into. Row 0 is the active form's menu bar,
// rows 1..24 its client area. Backends present it; tests read it back as text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

constexpr int kScreenWidth = 80;
constexpr int kScreenHeight = 25;

struct Cell {
    // One printable code point per cell, never a control character. A double-width character
    // is followed by a cell holding kWideTail (display_text.h), which it covers on screen.
    char32_t ch = U' ';
    std::uint8_t fg = 7;     // text colour 0..15
    std::uint8_t bg = 0;     // background colour 0..15
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    Screen() { Clear(); }

    void Clear(std::uint8_t fg = 7, std::uint8_t bg = 0) {
        for (auto& c : cells_) c = Cell{U' ', fg, bg};
    }
    static bool Inside(int x, int y) {
        return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
    }
    // Writes one cell; positions off the screen are ignored so callers may clip lazily.
    void Put(int x, int y, char32_t ch, std::uint8_t fg, std::uint8_t bg) {
        if (Inside(x, y)) cells_[y * kScreenWidth + x] = Cell{ch, fg, bg};
    }
    const Cell& At(int x, int y) const { return cells_[y * kScreenWidth + x]; }
    Cell& At(int x, int y) { return cells_[y * kScreenWidth + x]; }

    // What the cell shows: a double-width character only when its second cell follows it,
    // kWideTail for that second cell, and a blank for either half left alone (a character
    // cut by the edge of a control or the screen, or half overwritten by another).
    char32_t Shown(int x, int y) const;

    // One row as UTF-8 as it shows (a double-width character once), for tests and diagnostics.
    std::string RowText(int y) const;

private:
    std::array<Cell, kScreenWidth * kScreenHeight> cells_{};
};

// Encodes one code point as UTF-8 (used by RowText and the terminal backend); nothing for a
// value that is no code point.
std::string EncodeUtf8(char32_t ch);

}  // namespace forms
