/*
 * Reads cells back as they appear rather than as stored, since separate writes can leave half a
 * double-width character behind. RowText builds its line from Shown's answers.
 */
#include "forms/screen.h"

#include <utf8proc.h>

#include "forms/display_text.h"

namespace forms {

std::string EncodeUtf8(char32_t ch) {
    utf8proc_uint8_t bytes[4];
    // utf8proc returns length 0 for an invalid code point, which makes the string empty.
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

char32_t Screen::Shown(int x, int y) const {
    const char32_t ch = At(x, y).ch;
    if (ch == kWideTail) {
        const bool covered = x > 0 && IsDoubleCellCharacter(At(x - 1, y).ch);
        return covered ? kWideTail : U' ';
    }
    if (IsDoubleCellCharacter(ch)) {
        // The column test comes first because At checks no bounds.
        const bool whole = x + 1 < kScreenWidth && At(x + 1, y).ch == kWideTail;
        return whole ? ch : U' ';
    }
    return ch;
}

std::string Screen::RowText(int y) const {
    std::string out;
    for (int x = 0; x < kScreenWidth; ++x) {
        const char32_t ch = Shown(x, y);
        if (ch != kWideTail) out += EncodeUtf8(ch);
    }
    return out;
}

}  // namespace forms
