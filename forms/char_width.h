#pragma once
// Properties of single characters, as the utf8proc library's Unicode tables give them, so
// that the screen layout follows each new Unicode version and never the locale the program
// runs under.

namespace forms {

// 1 for an ordinary printable character, 0 for a zero-width or combining one, 2 for a
// double-width one, -1 for controls, surrogates, unassigned and private characters,
// non-characters, line and paragraph separators and values past U+10FFFF.
int CharacterColumns(char32_t ch);

// True for a zero-width character that belongs to the character before it: combining and
// enclosing marks, joiners, variation selectors and other invisible format characters.
bool JoinsPrevious(char32_t ch);

}  // namespace forms
