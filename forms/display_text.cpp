#include "forms/display_text.h"

// Provisional: ASCII only, every other byte as a middle dot. Replaced by the full rule.
namespace forms {

char32_t ByteGlyph(std::uint8_t byte) {
    return (byte >= 32 && byte < 127) ? char32_t(byte) : U'\u00B7';
}

std::u32string DisplayCodePoints(std::string_view bytes) {
    std::u32string out;
    for (unsigned char b : bytes) out += ByteGlyph(b);
    return out;
}

}  // namespace forms
