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
//    has one character of the same width for both, else as the character without them. A
//    double-width character (Chinese, Japanese and Korean script, most emoji) takes two cells:
//    the character, then kWideTail. A unit that shows nothing of its own (a C1 control, a lone
//    mark, a line separator, a private or unassigned character) is one cell holding U+FFFD.
//  * Windows1252: any other text, which older PGN files and databases write in Windows-1252
//    (Latin-1 with the printable extras in 0x80..0x9F). Every byte is one unit and one cell.
//  * Figurines: the program's own piece captions (board squares, the setup palette). Every
//    byte is one cell; the figurine codes 230..235 show as the six chess pieces, King to Pawn,
//    and every other byte as in Windows1252. Only controls marked for pieces use it, so the
//    same bytes in a name or a comment read from a file show as the letters they stand for.
//
// In every encoding the control bytes 0..31 show as the PC's pictures of them (1 as a smiling
// face, 9 as a ring, 27 as an arrow) and 127 as a house, so every unit is one cell (two for a
// double-width character) and no code point below 32 or in 127..159 ever comes out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

enum class TextEncoding { Utf8, Windows1252, Figurines };

// The second cell of a double-width character. No code point: it is never written to a
// terminal, the character in the cell before it covers it.
constexpr char32_t kWideTail = 0x110000;

// Utf8 when the bytes are well-formed UTF-8 throughout, otherwise Windows1252.
TextEncoding DetectTextEncoding(std::string_view bytes);

// The cell shown for one byte of a Windows1252 or Figurines text.
char32_t Windows1252Glyph(std::uint8_t byte);
char32_t FigurineGlyph(std::uint8_t byte);

// Bytes of the display unit that starts at pos (0 at the end of the text).
std::size_t UnitLength(std::string_view bytes, std::size_t pos, TextEncoding encoding);
// Start of the display unit that ends at pos (pos > 0, pos a unit boundary).
std::size_t UnitStartBefore(std::string_view bytes, std::size_t pos, TextEncoding encoding);

// Cells the display unit at pos takes on screen: 2 for a double-width character, else 1
// (0 at the end of the text).
int UnitColumns(std::string_view bytes, std::size_t pos, TextEncoding encoding);

// Reads one display unit at bytes[pos] (pos < bytes.size()), advances pos past it and returns
// the code point of its first cell (GlyphColumns tells whether a kWideTail follows it).
char32_t NextDisplayUnit(std::string_view bytes, std::size_t& pos, TextEncoding encoding);

// Cells a code point NextDisplayUnit returned takes: 2 for a double-width one, else 1.
int GlyphColumns(char32_t glyph);

// One code point per displayed cell (kWideTail for the second cell of a double-width
// character); without an encoding the text's own is detected.
std::u32string DisplayCodePoints(std::string_view bytes, TextEncoding encoding);
std::u32string DisplayCodePoints(std::string_view bytes);

// Number of cells the bytes take on screen.
std::size_t DisplayWidth(std::string_view bytes);

// The text as UTF-8 in at most `cells` cells: whole when it fits, else "…" and as much of
// its end as fits (the end of a long file name is what tells it apart from others).
std::string ElideFront(std::string_view bytes, int cells);

// The text as UTF-8 in exactly `cells` cells, for a column of a row: as many whole display
// units as fit (a double-width character that would be cut in two is left out), then spaces.
// Each field is converted from its own encoding, so one name in Windows-1252 does not turn
// the UTF-8 names beside it into mojibake.
std::string FitCells(std::string_view bytes, int cells);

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
// True when ch is a printable character that a terminal shows in two columns.
bool IsDoubleCellCharacter(char32_t ch);

// The last guard before a terminal: ch itself when it is a single-cell printable character,
// else U+FFFD (controls 0..31 become their pictures). Whatever a control put into a cell,
// only printable one-column characters are ever written.
char32_t TerminalSafe(char32_t ch);

}  // namespace forms
