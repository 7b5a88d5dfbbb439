#pragma once
// How stored text bytes appear on screen. Text is kept as bytes everywhere; only here is it
// turned into cells. The rule, applied left to right:
//
//  * A well-formed UTF-8 sequence of two to four bytes (shortest form, no surrogate, at most
//    U+10FFFF) whose character fills exactly one terminal column shows as that character.
//  * A well-formed sequence whose character does not fill exactly one column — a C1 control
//    (U+0080..U+009F), a zero-width or combining character (U+0300 combining accents, U+200B,
//    U+FEFF, variation selectors …), a double-width character (CJK, most emoji) or a
//    non-character (U+FFFE …) — shows as one cell holding U+FFFD, so the column count of a
//    line never depends on the terminal's width tables.
//  * Every other byte (ASCII 0..127 included, stray continuation bytes, the bytes of an
//    overlong, surrogate or truncated sequence, 0xF5..0xFF) shows as one cell: its PC code
//    page 437 glyph, with the control codes drawn as the PC drew them (1 → ☺, 9 → ○, 27 → ←,
//    127 → ⌂), except that bytes 230..235 show as the six chess pieces ♚♛♜♝♞♟ (the figurine
//    codes, King to Pawn).
//
// So every display unit (one byte, or one well-formed multi-byte sequence) is exactly one cell,
// and no code point below 32 or in 127..159 ever comes out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// The glyph shown for a single byte that is not part of a displayed UTF-8 sequence.
char32_t ByteGlyph(std::uint8_t byte);

// Reads one display unit at bytes[pos] (pos < bytes.size()), advances pos past it and returns
// the code point of its cell. Text boxes use this to map byte offsets to cells.
char32_t NextDisplayUnit(std::string_view bytes, std::size_t& pos);

// One code point per displayed cell.
std::u32string DisplayCodePoints(std::string_view bytes);

// Number of cells the bytes take on screen (the number of display units).
std::size_t DisplayWidth(std::string_view bytes);

// True when ch is a printable character that a terminal shows in exactly one column.
bool IsSingleCellCharacter(char32_t ch);

// The last guard before a terminal: ch itself when it is a single-cell printable character,
// else U+FFFD (controls 0..31 become their code page 437 glyph). Whatever a control put into a
// cell, only printable one-column characters are ever written.
char32_t TerminalSafe(char32_t ch);

}  // namespace forms
