#include "forms/char_width.h"

#include <utf8proc.h>

namespace forms {
namespace {

bool IsNonCharacter(char32_t ch) {
    return (ch >= 0xFDD0 && ch <= 0xFDEF) || (ch & 0xFFFE) == 0xFFFE;
}

// Characters no terminal draws as one plain cell, whatever their width table says.
bool NeverShown(char32_t ch) {
    if (ch > 0x10FFFF || IsNonCharacter(ch)) return true;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(ch))) {
        case UTF8PROC_CATEGORY_CC:  // controls, C0 and C1
        case UTF8PROC_CATEGORY_CS:  // surrogates
        case UTF8PROC_CATEGORY_CO:  // private use: no agreed glyph or width
        case UTF8PROC_CATEGORY_CN:  // not assigned in the library's Unicode version
        case UTF8PROC_CATEGORY_ZL:  // line separator
        case UTF8PROC_CATEGORY_ZP:  // paragraph separator
            return true;
        default:
            return false;
    }
}

}  // namespace

int CharacterColumns(char32_t ch) {
    if (NeverShown(ch)) return -1;
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
}

bool JoinsPrevious(char32_t ch) { return CharacterColumns(ch) == 0; }

}  // namespace forms
