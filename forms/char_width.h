#pragma once
// Terminal column width of one character.

namespace forms {

// 1 for an ordinary printable character, 0 for a zero-width or combining one, 2 for a
// double-width one, -1 for controls, surrogates, non-characters and values past U+10FFFF.
int CharacterColumns(char32_t ch);

}  // namespace forms
