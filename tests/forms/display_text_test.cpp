/*
 * Checks how a text's raw bytes become screen cells and how they are converted, elided and fitted.
 * A text is first taken as UTF-8 or Windows-1252 by its bytes, then read one display unit at a
 * time, and the expected cells, widths and unit boundaries must agree with one another. The tests
 * share no state: most run a table or a loop over byte values through free functions and name the
 * failing case in the message. Figurine codes are the exception to detection, as the caller has to
 * ask for that encoding.
 */
#include "forms/display_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forms {
namespace {

constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
constexpr TextEncoding k1252 = TextEncoding::Windows1252;

// Each text decides its encoding as a whole, then maps to one cell per display unit, two for a
// double-width character.
TEST(DisplayTextTest, TextsShowInTheEncodingTheirBytesHave) {
    struct Case {
        const char* name;
        // A std::string rather than a char pointer, so that a case can hold a zero byte; such a
        // case passes its length, as the six-byte control text does.
        std::string bytes;
        TextEncoding encoding;
        // One element per screen cell, so its size is also the expected width: one double-width
        // character is two elements, the character and kWideTail.
        std::u32string cells;
    };
    // Some literals are split, as in "\xC2\x9B" "2J", because a hex escape takes every hex digit
    // that follows it and would swallow the 2.
    const Case cases[] = {
        {"empty", "", kUtf8, U""},
        {"ascii", "Ke2", kUtf8, U"Ke2"},
        {"utf-8 name", "Van N\xC3\xBCss", kUtf8, U"Van N\u00FCss"},
        {"utf-8 chess piece", "\xE2\x99\x94", kUtf8, U"\u2654"},
        {"four-byte single-width", "\xF0\x9D\x90\x80", kUtf8, U"\U0001D400"},
        {"latin-1 u umlaut", "Van N\xFCss", k1252, U"Van N\u00FCss"},
        {"latin-1 e acute is no piece", "R\xE9ti", k1252, U"R\u00E9ti"},
        {"figurine codes are letters in text", "\xE6\xE7\xE8\xE9\xEA\xEB",
         k1252, U"\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB"},
        {"windows-1252 extras", "\x80\x84\x8A\x93\x94\x96\x99\x9F", k1252,
         U"\u20AC\u201E\u0160\u201C\u201D\u2013\u2122\u0178"},
        {"windows-1252 unassigned", "\x81\x8D\x8F\x90\x9D", k1252, U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // One stray byte makes the whole text Windows-1252, its UTF-8 pair included.
        {"mix in one text", "R\xC3\xA9ti R\xE9ti", k1252, U"R\u00C3\u00A9ti R\u00E9ti"},
        {"truncated sequence", "a\xE2\x99", k1252, U"a\u00E2\u2122"},
        {"overlong slash", "\xC0\xAF", k1252, U"\u00C0\u00AF"},
        {"surrogate", "\xED\xA0\x80", k1252, U"\u00ED\u00A0\u20AC"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", k1252, U"\u00F4\uFFFD\u20AC\u20AC"},
        {"control bytes", std::string("a\0\x01\x09\x1B\x7F", 6), kUtf8,
         U"a \u263A\u25CB\u2190\u2302"},
        {"control bytes in latin-1", "\x1B\xE9\x07", k1252, U"\u2190\u00E9\u2022"},
        {"C1 control as UTF-8", "\xC2\x9B" "2J", kUtf8, U"\uFFFD" "2J"},
        {"combining accent composes", "e\xCC\x81t", kUtf8, U"\u00E9t"},
        {"two marks compose", "e\xCC\x82\xCC\x83", kUtf8, U"\u1EC5"},
        {"mark without a composed form", "x\xCC\x81y", kUtf8, U"xy"},
        {"mark with nothing before it", "\xCC\x81" "a", kUtf8, U"\uFFFD" "a"},
        {"mark after a control", "\x09\xCC\x81", kUtf8, U"\u25CB\uFFFD"},
        {"zero-width space joins", "a\xE2\x80\x8B" "b", kUtf8, U"ab"},
        {"byte order mark at the start", "\xEF\xBB\xBFx", kUtf8, U"\uFFFDx"},
        // A double-width character takes two cells: itself, then the tail it covers.
        {"double-width CJK", "\xE4\xB8\x81\xE7\xAB\x8B", kUtf8, {U'\u4E01', kWideTail, U'\u7ACB', kWideTail}},
        {"wide with a mark", "\xE4\xB8\x81\xCC\x81", kUtf8, {U'\u4E01', kWideTail}},
        {"hangul syllable", "\xEA\xB0\x80!", kUtf8, {U'\uAC00', kWideTail, U'!'}},
        {"emoji with variation selector", "\xE2\x9D\xA4\xEF\xB8\x8F!", kUtf8, U"\u2764!"},
        {"emoji", "\xF0\x9F\x98\x80", kUtf8, {U'\U0001F600', kWideTail}},
        {"wide private use", "\xF3\xB0\x80\x80", kUtf8, U"\uFFFD"},
        {"non-character", "\xEF\xBF\xBE", kUtf8, U"\uFFFD"},
        {"private use", "\xEE\x80\x80", kUtf8, U"\uFFFD"},
        {"line separator", "\xE2\x80\xA8", kUtf8, U"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding) << c.name;
        // No encoding is passed here, so this also covers the detection done inside
        // DisplayCodePoints.
        EXPECT_EQ(DisplayCodePoints(c.bytes), c.cells) << c.name;
        EXPECT_EQ(DisplayWidth(c.bytes), c.cells.size()) << c.name;
    }
}

TEST(DisplayTextTest, OnlyPieceCaptionsShowTheFigurineCodesAsPieces) {
    // The six codes 0xE6 to 0xEB map in order to U+265A to U+265F. The bytes on either side, 0xE5
    // and 0xEC, are there to show that the range ends exactly there.
    const std::string caption = "W\xE6\xE7\xE8\xE9\xEA\xEB\xE5\xEC";
    EXPECT_EQ(DisplayCodePoints(caption, TextEncoding::Figurines),
              U"W\u265A\u265B\u265C\u265D\u265E\u265F\u00E5\u00EC");
    // Without the encoding argument the same bytes are letters: 0xE6 followed by 0xE7 is not valid
    // UTF-8, so detection settles on Windows-1252.
    EXPECT_EQ(DisplayCodePoints(caption), U"W\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB\u00E5\u00EC");
}

TEST(DisplayTextTest, NoByteEverShowsAsAControlOrAWideCharacter) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b) {
        for (const char32_t g : {Windows1252Glyph(static_cast<std::uint8_t>(b)),
                                 FigurineGlyph(static_cast<std::uint8_t>(b))}) {
            // The two ranges are the C0 controls, and DEL together with the C1 controls; 0xA0 is
            // the first value allowed again.
            EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << "byte " << b;
            EXPECT_TRUE(IsSingleCellCharacter(g)) << "byte " << b;
        }
    }
}

TEST(DisplayTextTest, TerminalEscapesInTextNeverComeOutAsControls) {
    // A comment holding clear-screen, bell, a title-setting OSC and C1 CSI, as UTF-8 and as
    // Windows-1252 (the lone 0x9B byte).
    for (const std::string& hostile : {std::string("\x1B[2J\x07\x1B]0;pwned\x07\xC2\x9B" "31m\x0D\x0A\x08\x7F"),
                                       std::string("\x1B[2J\x07\x1B]0;pwned\x07\x9B" "31m\x0D\x0A\x08\x7F")}) {
        const std::u32string cells = DisplayCodePoints(hostile);
        for (char32_t c : cells) EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << std::hex << unsigned(c);
        // The escape byte is replaced by a visible arrow, not dropped, and the rest of the
        // sequence stays as plain text: four bytes give four cells.
        EXPECT_EQ(cells.substr(0, 4), U"\u2190[2J");
    }
}

// Walking a text forwards and backwards meets the same unit boundaries, so the caret never
// lands inside a character or between a letter and its accent.
TEST(DisplayTextTest, UnitsAreTheSameForwardsAndBackwards) {
    std::vector<std::string> texts = {
        "a\xC3\xA9\xE2\x99\x94z",
        "e\xCC\x81\xCC\x82x\xE2\x80\x8D\xEF\xB8\x8F" "b",
        "\xCC\x81\xCC\x82" "a\r\n\xCC\x81",
        "\xE4\xB8\x81\xCC\x81\xF0\x9F\x98\x80",
        "R\xE9ti\xC3\xA9\xE6",
    };
    // Well-formed texts drawn from pieces that mix bases, marks, joiners and controls.
    const char* const pieces[] = {"a", "\xCC\x81", "\xE2\x80\x8D", "\x01", "\r\n", "\xE4\xB8\x81",
                                  "\xEF\xBB\xBF", "\xC3\xA9", "\xEE\x80\x80", "\xF0\x9F\x98\x80"};
    // A fixed seed gives the same 300 texts on every run, so a failure can be repeated.
    unsigned seed = 12345;
    for (int t = 0; t < 300; ++t) {
        std::string text;
        for (int k = 0; k < 8; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The high bits choose the piece because the low bits of such a generator repeat after
            // a short period. With a 32-bit unsigned the first step gives 3554416254, shifted
            // 54236, so piece 6, the byte order mark.
            text += pieces[(seed >> 16) % std::size(pieces)];
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const TextEncoding encoding = DetectTextEncoding(text);
        // Holds every unit boundary, both ends included: the first text gives 0, 1, 3, 6, 7.
        std::vector<std::size_t> forward{0};
        for (std::size_t pos = 0; pos < text.size();) {
            // Moves pos past the unit it reads, which is why the loop header has no step.
            NextDisplayUnit(text, pos, encoding);
            forward.push_back(pos);
        }
        std::vector<std::size_t> backward{text.size()};
        for (std::size_t pos = text.size(); pos > 0;) {
            pos = UnitStartBefore(text, pos, encoding);
            // Inserted at the front so that the offsets come out ascending and compare directly
            // with the forward list.
            backward.insert(backward.begin(), pos);
        }
        EXPECT_EQ(forward, backward) << text;
        // The width of a unit, read from its bytes, is that of the character it shows.
        std::size_t columns = 0;
        // The last entry is the end of the text, not the start of a unit, so the loop stops one
        // short of it.
        for (std::size_t i = 0; i + 1 < forward.size(); ++i) {
            std::size_t pos = forward[i];
            // Must be read before the next call, which advances pos.
            const int unitColumns = UnitColumns(text, pos, encoding);
            EXPECT_EQ(unitColumns, GlyphColumns(NextDisplayUnit(text, pos, encoding))) << text;
            columns += static_cast<std::size_t>(unitColumns);
        }
        EXPECT_EQ(columns, DisplayWidth(text)) << text;
        EXPECT_EQ(columns, DisplayCodePoints(text, encoding).size()) << text;
    }
}

TEST(DisplayTextTest, Windows1252BytesConvertToUtf8AndBack) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = ToUtf8(byte, k1252);
        EXPECT_EQ(DetectTextEncoding(utf8), kUtf8) << "byte " << b;
        std::string back;
        // Windows-1252 assigns no character to these five bytes, so what ToUtf8 makes of them has
        // no way back and FromUtf8 returns false.
        const bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(FromUtf8(utf8, k1252, back), !unassigned) << "byte " << b;
        if (!unassigned) {
            EXPECT_EQ(back, byte) << "byte " << b;
        }
    }
    std::string out;
    EXPECT_FALSE(FromUtf8("\xE4\xB8\x81", k1252, out));  // no Windows-1252 byte for it
    EXPECT_TRUE(FromUtf8("N\xC3\xBC\xE2\x82\xAC", k1252, out));
    // Six UTF-8 bytes become three, the euro sign being 0x80, with nothing left in out from the
    // failed call before.
    EXPECT_EQ(out, "N\xFC\x80");
    EXPECT_EQ(EncodeCharacter(U'\u00FC', kUtf8), "\xC3\xBC");
    EXPECT_EQ(EncodeCharacter(U'\u00FC', k1252), "\xFC");
}

TEST(DisplayTextTest, TerminalSafeLetsOnlySingleCellCharactersThrough) {
    struct Case {
        char32_t in, out;
    };
    // Input here is a single code point, and DEL becomes U+FFFD although a 0x7F byte in a text
    // shows as U+2302. Double-width characters and combining marks are replaced too, since neither
    // fills exactly one cell.
    const Case cases[] = {
        {U'a', U'a'},         {U'\u2554', U'\u2554'}, {U'\u265F', U'\u265F'}, {0x1B, U'\u2190'},
        {0x00, U' '},         {0x7F, U'\uFFFD'},      {0x9B, U'\uFFFD'},      {0xD800, U'\uFFFD'},
        {0x110000, U'\uFFFD'}, {U'\u4E2D', U'\uFFFD'}, {U'\u0301', U'\uFFFD'},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.in), c.out) << std::hex << unsigned(c.in);
}

TEST(DisplayTextTest, ElideFrontKeepsTheEndOfATextTooLong) {
    const struct {
        std::string bytes;
        // An upper limit that includes the ellipsis: with 10, one cell goes to the ellipsis and
        // nine to "/club.pgn". The result is not padded, so a limit of 6 or 8 on the wide names
        // gives only 5 or 7 cells. With 0 even the ellipsis is gone.
        int cells;
        std::string shown;
    } cases[] = {
        {"/games/club.pgn", 15, "/games/club.pgn"},          // fits exactly: whole
        {"/games/club.pgn", 10, "\u2026/club.pgn"},           // the end after an ellipsis
        {"/d/caf\xe9.pgn", 9, "\u2026caf\u00e9.pgn"},          // Windows-1252 shown as UTF-8
        {"/d/\u6f22\u5b57.pgn", 6, "\u2026.pgn"},  // a wide character cut in two is left out
        {"/d/\u6f22\u5b57.pgn", 7, "\u2026\u5b57.pgn"},
        {"/d/\u6f22\u5b57.pgn", 8, "\u2026\u5b57.pgn"},
        {"/d/\u6f22\u5b57.pgn", 9, "\u2026\u6f22\u5b57.pgn"},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ElideFront(c.bytes, c.cells), c.shown) << c.bytes;
}

TEST(DisplayTextTest, FitCellsFillsAColumnWithWholeCharacters) {
    const struct {
        std::string bytes;
        // An exact width, unlike the limit of ElideFront: in 3 cells the first wide character
        // takes two, the second does not fit, and a space fills the third.
        int cells;
        std::string shown;
    } cases[] = {
        {"Tal", 5, "Tal  "},                                   // padded
        {"Petrosian", 5, "Petro"},                             // cut
        {"M\u00fcller", 4, "M\u00fcll"},                        // cells, not bytes
        {"M\xfcller", 3, "M\u00fcl"},                           // Windows-1252 shown as UTF-8
        {"\u6f22\u5b57", 3, "\u6f22 "},                         // a wide character cut in two is left out
        {"\u6f22\u5b57", 4, "\u6f22\u5b57"},
        {"", 2, "  "},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FitCells(c.bytes, c.cells), c.shown) << c.bytes;
}

}  // namespace
}  // namespace forms
