#pragma once
// How stored text bytes appear on screen. Text is kept as bytes everywhere; only here is it
// turned into cells, and the bytes themselves are never changed by showing them.
//
// Each text (a caption, a tag value, a comment, the moves of a game) is shown in one encoding,
// decided for the whole text:
//
//  * Utf8: the text is well-formed UTF-8 from start to end (shortest forms, no surrogates,
//    nothing past U+10FFFF; plain ASCII and the empty text included). A display unit is one
//    character with the zero-width characters that follow it (combining marks, joiners,
//    variation selectors); it shows as that character, composed with its marks where Unicode
//    has one character for both, else as the character without them. A unit that does not
//    fill exactly one column (a double-width character, a C1 control, a lone mark, a line
//    separator, a private or unassigned character) shows as one cell holding U+FFFD.
//  * Windows1252: any other text, which older PGN files and databases write in Windows-1252
//    (Latin-1 with the printable extras in 0x80..0x9F). Every byte is one unit and one cell.
//  * Figurines: the program's own piece captions (board squares, the setup palette). Every
//    byte is one cell; the figurine codes 230..235 show as the six chess pieces, King to Pawn,
//    and every other byte as in Windows1252. Only controls marked for pieces use it, so the
//    same bytes in a name or a comment read from a file show as the letters they stand for.
//
// In every encoding the control bytes 0..31 show as the PC's pictures of them (1 as a smiling
// face, 9 as a ring, 27 as an arrow) and 127 as a house, so every unit is exactly one cell and
// no code point below 32 or in 127..159 ever comes out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

enum class TextEncoding { Utf8, Windows1252, Figurines };

// Utf8 when the bytes are well-formed UTF-8 throughout, otherwise Windows1252.
TextEncoding DetectTextEncoding(std::string_view bytes);

// The cell shown for one byte of a Windows1252 or Figurines text.
char32_t Windows1252Glyph(std::uint8_t byte);
char32_t FigurineGlyph(std::uint8_t byte);

// Bytes of the display unit that starts at pos (0 at the end of the text).
std::size_t UnitLength(std::string_view bytes, std::size_t pos, TextEncoding encoding);
// Start of the display unit that ends at pos (pos > 0, pos a unit boundary).
std::size_t UnitStartBefore(std::string_view bytes, std::size_t pos, TextEncoding encoding);

// Reads one display unit at bytes[pos] (pos < bytes.size()), advances pos past it and returns
// the code point of its cell.
char32_t NextDisplayUnit(std::string_view bytes, std::size_t& pos, TextEncoding encoding);

// One code point per displayed cell; without an encoding the text's own is detected.
std::u32string DisplayCodePoints(std::string_view bytes, TextEncoding encoding);
std::u32string DisplayCodePoints(std::string_view bytes);

// Number of cells the bytes take on screen (the number of display units).
std::size_t DisplayWidth(std::string_view bytes);

// The bytes that stand for ch in a text of the given encoding: its UTF-8 form, or its one
// Windows-1252 byte; empty when Windows-1252 has no byte for it.
std::string EncodeCharacter(char32_t ch, TextEncoding encoding);

// The text as UTF-8: a Utf8 text as it is, a Windows-1252 one character by character (its
// five unassigned bytes as the C1 code points of the same value).
std::string ToUtf8(std::string_view bytes, TextEncoding encoding);

// The UTF-8 text in the given encoding; false (out unspecified) when Windows-1252 has no byte
// for one of its characters. Bytes that are not UTF-8 are taken as Windows-1252.
bool FromUtf8(std::string_view utf8, TextEncoding encoding, std::string& out);

// True when ch is a printable character that a terminal shows in exactly one column.
bool IsSingleCellCharacter(char32_t ch);

// The last guard before a terminal: ch itself when it is a single-cell printable character,
// else U+FFFD (controls 0..31 become their pictures). Whatever a control put into a cell,
// only printable one-column characters are ever written.
char32_t TerminalSafe(char32_t ch);

}  // namespace forms
