#include "forms/display_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>

#include "forms/char_width.h"
#include "forms/screen.h"

namespace forms {
namespace {

// The PC's pictures of the control codes 0..31 (0 as a blank), so that a control byte in a
// text shows where it is without ever reaching the terminal.
constexpr char32_t kControlPictures[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t kDeletePicture = U'\u2302';
constexpr char32_t kReplacement = U'\uFFFD';

// Windows-1252's characters for 0x80..0x9F; 0 where the code page assigns none.
constexpr char32_t kWindows1252Extras[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr std::uint8_t kFirstFigurine = 230;  // King; then Queen, Rook, Bishop, Knight, Pawn
constexpr char32_t kBlackKing = U'\u265A';

// Decodes the code point at bytes[pos]; returns its length, or 0 when no well-formed UTF-8
// sequence starts there.
std::size_t Decode(std::string_view bytes, std::size_t pos, char32_t& cp) {
    utf8proc_int32_t value = -1;
    const utf8proc_ssize_t n =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data() + pos),
                         static_cast<utf8proc_ssize_t>(bytes.size() - pos), &value);
    if (n <= 0 || value < 0) return 0;
    cp = static_cast<char32_t>(value);
    return static_cast<std::size_t>(n);
}

// A printable character of one or two columns carries the zero-width characters after it.
bool TakesMarks(char32_t cp) { return CharacterColumns(cp) >= 1; }

// A printable character of one or two columns, as a cell can hold it.
bool IsShownCharacter(char32_t cp) { return IsSingleCellCharacter(cp) || IsDoubleCellCharacter(cp); }

// The character of a unit of several code points: the base composed with its marks when
// Unicode has one character of the base's width for them, else the base alone.
char32_t ComposedGlyph(std::string_view unit, char32_t base) {
    utf8proc_uint8_t* composed = nullptr;
    const utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(unit.data()),
                                            static_cast<utf8proc_ssize_t>(unit.size()), &composed,
                                            static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    char32_t glyph = base;
    if (n > 0 && composed != nullptr) {
        char32_t cp = 0;
        const std::string_view out(reinterpret_cast<const char*>(composed), static_cast<std::size_t>(n));
        if (Decode(out, 0, cp) == out.size()) glyph = cp;
    }
    std::free(composed);
    if (!IsShownCharacter(base)) return kReplacement;
    return CharacterColumns(glyph) == CharacterColumns(base) ? glyph : base;
}

char32_t SingleGlyph(char32_t cp) {
    if (cp < 0x20) return kControlPictures[cp];
    if (cp == 0x7F) return kDeletePicture;
    return IsShownCharacter(cp) ? cp : kReplacement;
}

}  // namespace

TextEncoding DetectTextEncoding(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t cp = 0;
        const std::size_t n = Decode(bytes, pos, cp);
        if (n == 0) return TextEncoding::Windows1252;
        pos += n;
    }
    return TextEncoding::Utf8;
}

char32_t Windows1252Glyph(std::uint8_t byte) {
    if (byte < 0x20) return kControlPictures[byte];
    if (byte == 0x7F) return kDeletePicture;
    if (byte >= 0x80 && byte < 0xA0) {
        const char32_t extra = kWindows1252Extras[byte - 0x80];
        return extra != 0 ? extra : kReplacement;
    }
    return SingleGlyph(byte);  // Latin-1: the byte is the code point
}

char32_t FigurineGlyph(std::uint8_t byte) {
    if (byte >= kFirstFigurine && byte < kFirstFigurine + 6) return kBlackKing + (byte - kFirstFigurine);
    return Windows1252Glyph(byte);
}

std::size_t UnitLength(std::string_view bytes, std::size_t pos, TextEncoding encoding) {
    if (pos >= bytes.size()) return 0;
    if (encoding != TextEncoding::Utf8) return 1;
    // Marks are never ASCII: an ASCII byte before another one (or the end) stands alone.
    if (static_cast<unsigned char>(bytes[pos]) < 0x80 &&
        (pos + 1 == bytes.size() || static_cast<unsigned char>(bytes[pos + 1]) < 0x80)) {
        return 1;
    }
    char32_t cp = 0;
    std::size_t length = Decode(bytes, pos, cp);
    if (length == 0) return 1;  // not UTF-8 after all: the byte stands alone
    const bool base = TakesMarks(cp);
    // A character takes the zero-width characters after it; a run of them with nothing
    // to join is one unit of its own.
    if (!base && !JoinsPrevious(cp)) return length;
    while (pos + length < bytes.size()) {
        char32_t next = 0;
        const std::size_t n = Decode(bytes, pos + length, next);
        if (n == 0 || !JoinsPrevious(next)) break;
        length += n;
    }
    return length;
}

std::size_t UnitStartBefore(std::string_view bytes, std::size_t pos, TextEncoding encoding) {
    if (pos == 0) return 0;
    if (encoding != TextEncoding::Utf8 || static_cast<unsigned char>(bytes[pos - 1]) < 0x80) {
        return pos - 1;  // an ASCII byte ends no longer unit
    }
    // Walk back over whole code points while they join the one before them; the unit starts
    // at the character they join, or at the first of them when nothing before takes marks.
    const auto codePointBefore = [&](std::size_t end, char32_t& cp) {
        for (std::size_t start = end - 1;; --start) {
            if (Decode(bytes, start, cp) == end - start) return start;
            if (start == 0 || end - start >= 4) break;
        }
        cp = static_cast<unsigned char>(bytes[end - 1]);
        return end - 1;
    };
    char32_t cp = 0;
    std::size_t start = codePointBefore(pos, cp);
    while (JoinsPrevious(cp) && start > 0) {
        char32_t before = 0;
        const std::size_t previous = codePointBefore(start, before);
        if (!JoinsPrevious(before) && !TakesMarks(before)) break;
        start = previous;
        cp = before;
    }
    return start;
}

char32_t NextDisplayUnit(std::string_view bytes, std::size_t& pos, TextEncoding encoding) {
    const auto byte = static_cast<std::uint8_t>(bytes[pos]);
    if (encoding == TextEncoding::Figurines) return ++pos, FigurineGlyph(byte);
    if (encoding == TextEncoding::Windows1252) return ++pos, Windows1252Glyph(byte);
    if (byte < 0x80 && UnitLength(bytes, pos, encoding) == 1) return ++pos, Windows1252Glyph(byte);
    const std::size_t length = UnitLength(bytes, pos, encoding);
    char32_t cp = 0;
    const std::size_t first = Decode(bytes, pos, cp);
    const std::string_view unit = bytes.substr(pos, length);
    pos += length;
    if (first == 0) return Windows1252Glyph(byte);
    if (first == length) return SingleGlyph(cp);
    if (!TakesMarks(cp)) return kReplacement;  // marks with nothing to sit on
    return ComposedGlyph(unit, cp);
}

int UnitColumns(std::string_view bytes, std::size_t pos, TextEncoding encoding) {
    if (pos >= bytes.size()) return 0;
    if (encoding != TextEncoding::Utf8 || static_cast<unsigned char>(bytes[pos]) < 0x80) return 1;
    // A unit is as wide as the character it starts with; marks add nothing, and a unit that
    // does not start with a shown character is one replacement cell.
    char32_t cp = 0;
    return Decode(bytes, pos, cp) > 0 && IsDoubleCellCharacter(cp) ? 2 : 1;
}

int GlyphColumns(char32_t glyph) { return IsDoubleCellCharacter(glyph) ? 2 : 1; }

std::u32string DisplayCodePoints(std::string_view bytes, TextEncoding encoding) {
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const char32_t glyph = NextDisplayUnit(bytes, pos, encoding);
        out += glyph;
        if (GlyphColumns(glyph) == 2) out += kWideTail;
    }
    return out;
}

std::u32string DisplayCodePoints(std::string_view bytes) {
    return DisplayCodePoints(bytes, DetectTextEncoding(bytes));
}

std::size_t DisplayWidth(std::string_view bytes) {
    const TextEncoding encoding = DetectTextEncoding(bytes);
    std::size_t cells = 0;
    for (std::size_t pos = 0; pos < bytes.size(); pos += UnitLength(bytes, pos, encoding)) {
        cells += static_cast<std::size_t>(UnitColumns(bytes, pos, encoding));
    }
    return cells;
}

std::string EncodeCharacter(char32_t ch, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return EncodeUtf8(ch);
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return std::string(1, static_cast<char>(ch));
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252Extras[i] == ch) return std::string(1, static_cast<char>(0x80 + i));
    }
    return {};
}

std::string ToUtf8(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char32_t extra = b >= 0x80 && b < 0xA0 ? kWindows1252Extras[b - 0x80] : 0;
        out += EncodeUtf8(extra != 0 ? extra : b);
    }
    return out;
}

bool FromUtf8(std::string_view utf8, TextEncoding encoding, std::string& out) {
    if (DetectTextEncoding(utf8) != TextEncoding::Utf8) return FromUtf8(ToUtf8(utf8, TextEncoding::Windows1252), encoding, out);
    if (encoding == TextEncoding::Utf8) {
        out.assign(utf8);
        return true;
    }
    out.clear();
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        pos += Decode(utf8, pos, cp);
        const std::string byte = EncodeCharacter(cp, encoding);
        if (byte.empty()) return false;
        out += byte;
    }
    return true;
}

bool IsSingleCellCharacter(char32_t ch) { return CharacterColumns(ch) == 1; }

bool IsDoubleCellCharacter(char32_t ch) { return CharacterColumns(ch) == 2; }

char32_t TerminalSafe(char32_t ch) {
    if (ch < 0x20) return kControlPictures[ch];
    return IsSingleCellCharacter(ch) ? ch : kReplacement;
}

std::string ElideFront(std::string_view bytes, int cells) {
    const std::u32string shown = DisplayCodePoints(bytes);
    if (static_cast<int>(shown.size()) <= cells) return ToUtf8(bytes, DetectTextEncoding(bytes));
    if (cells <= 0) return {};
    std::size_t from = shown.size() - static_cast<std::size_t>(cells - 1);
    // A double-width character cut in two is left out whole.
    while (from < shown.size() && shown[from] == kWideTail) ++from;
    std::string out = "\u2026";
    for (std::size_t i = from; i < shown.size(); ++i)
        if (shown[i] != kWideTail) out += EncodeUtf8(shown[i]);
    return out;
}

std::string FitCells(std::string_view bytes, int cells) {
    const std::u32string shown = DisplayCodePoints(bytes);
    std::string out;
    int used = 0;
    for (std::size_t i = 0; i < shown.size() && used < cells; ++i) {
        if (shown[i] == kWideTail) continue;
        const int width = i + 1 < shown.size() && shown[i + 1] == kWideTail ? 2 : 1;
        if (used + width > cells) break;
        out += EncodeUtf8(shown[i]);
        used += width;
    }
    out.append(static_cast<std::size_t>(std::max(cells - used, 0)), ' ');
    return out;
}

}  // namespace forms
