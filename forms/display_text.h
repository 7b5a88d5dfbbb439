#pragma once
// How stored text bytes appear on screen. Text is kept as bytes everywhere; only here is it
// turned into one code point per cell: a valid UTF-8 sequence shows as its character, any
// other byte as its PC code page 437 glyph, and bytes 230..235 as the six chess pieces
// (the figurine codes). Control bytes therefore never reach the terminal as controls.
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// The glyph shown for a single byte that is not part of a valid UTF-8 sequence.
char32_t ByteGlyph(std::uint8_t byte);

// One code point per displayed cell.
std::u32string DisplayCodePoints(std::string_view bytes);

}  // namespace forms
