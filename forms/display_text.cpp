#include "forms/display_text.h"

#include "forms/char_width.h"

namespace forms {
namespace {

// PC code page 437 as Unicode, the control codes 0..31 and 127 drawn as the PC's font drew them.
constexpr char32_t kCodePage437[256] = {
    // 0x00
    U' ', U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    // 0x10
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 0x20..0x7E are ASCII; 0x7F is the house
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~',
    U'\u2302',
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

constexpr std::uint8_t kFirstFigurine = 230;  // King; then Queen, Rook, Bishop, Knight, Pawn
constexpr char32_t kBlackKing = U'\u265A';
constexpr char32_t kReplacement = U'\uFFFD';

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes a well-formed multi-byte UTF-8 sequence at bytes[pos]; returns its length (2..4) and
// the code point, or 0 when the bytes there are not one. Shortest form only, no surrogates,
// nothing past U+10FFFF.
int DecodeMultiByte(std::string_view bytes, std::size_t pos, char32_t& cp) {
    const unsigned char lead = static_cast<unsigned char>(bytes[pos]);
    int length;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() - pos < static_cast<std::size_t>(length)) return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[pos + i]);
        if (!IsContinuation(b)) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

char32_t ByteGlyph(std::uint8_t byte) {
    if (byte >= kFirstFigurine && byte < kFirstFigurine + 6) {
        return kBlackKing + (byte - kFirstFigurine);
    }
    return kCodePage437[byte];
}

char32_t NextDisplayUnit(std::string_view bytes, std::size_t& pos) {
    char32_t cp = 0;
    const int length = DecodeMultiByte(bytes, pos, cp);
    if (length == 0) return ByteGlyph(static_cast<std::uint8_t>(bytes[pos++]));
    pos += length;
    return IsSingleCellCharacter(cp) ? cp : kReplacement;
}

std::u32string DisplayCodePoints(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) out += NextDisplayUnit(bytes, pos);
    return out;
}

std::size_t DisplayWidth(std::string_view bytes) {
    std::size_t cells = 0;
    for (std::size_t pos = 0; pos < bytes.size(); ++cells) NextDisplayUnit(bytes, pos);
    return cells;
}

bool IsSingleCellCharacter(char32_t ch) { return CharacterColumns(ch) == 1; }

char32_t TerminalSafe(char32_t ch) {
    if (ch < 0x20) return kCodePage437[ch];
    return IsSingleCellCharacter(ch) ? ch : kReplacement;
}

}  // namespace forms
