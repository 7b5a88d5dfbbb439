/*
 * Encodes code points as UTF-8 and joins a screen row's cells into one string.
 */
#include "forms/screen.h"

#include <utf8proc.h>

namespace forms {

std::string EncodeUtf8(char32_t ch) {
    // Four bytes hold the longest UTF-8 sequence; an invalid value gives length 0.
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

std::string Screen::RowText(int y) const {
    std::string out;
    for (int x = 0; x < kScreenWidth; ++x) out += EncodeUtf8(At(x, y).ch);
    return out;
}

}  // namespace forms
