#include "forms/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace forms {
namespace {

TEST(DisplayTextTest, ByteGlyphsFollowCodePage437WithChessPieces) {
    struct Case {
        int byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0, U' '},         {1, U'\u263A'},    {7, U'\u2022'},    {9, U'\u25CB'},
        {10, U'\u25D9'},   {13, U'\u266A'},   {27, U'\u2190'},   {31, U'\u25BC'},
        {'A', U'A'},       {127, U'\u2302'},  {0x80, U'\u00C7'}, {0x9B, U'\u00A2'},
        {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xDB, U'\u2588'}, {0xE0, U'\u03B1'},
        {229, U'\u03C3'},  {230, U'\u265A'},  {231, U'\u265B'},  {232, U'\u265C'},
        {233, U'\u265D'},  {234, U'\u265E'},  {235, U'\u265F'},  {236, U'\u221E'},
        {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) EXPECT_EQ(ByteGlyph(c.byte), c.glyph) << "byte " << c.byte;
}

TEST(DisplayTextTest, NoByteEverShowsAsAControlOrAWideCharacter) {
    for (int b = 0; b < 256; ++b) {
        const char32_t g = ByteGlyph(static_cast<std::uint8_t>(b));
        EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << "byte " << b;
        EXPECT_TRUE(IsSingleCellCharacter(g)) << "byte " << b;
    }
}

TEST(DisplayTextTest, SequencesMapToOneCellEach) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string cells;
    };
    const Case cases[] = {
        {"ascii", "Ke2", U"Ke2"},
        {"two-byte letter", "caf\xC3\xA9", U"caf\u00E9"},
        {"three-byte chess piece", "\xE2\x99\x94", U"\u2654"},
        {"four-byte single-width", "\xF0\x9D\x90\x80", U"\U0001D400"},
        {"figurine bytes alone", "\xE6\xE7\xE8\xE9\xEA\xEB", U"\u265A\u265B\u265C\u265D\u265E\u265F"},
        {"figurine byte before ascii", "\xE6" "e4", U"\u265Ae4"},
        {"latin-1 a acute", "\xE1" "b", U"\u00DF" "b"},
        {"latin-1 e acute is a figurine code", "caf\xE9", U"caf\u265D"},
        {"stray continuation", "\x80" "a", U"\u00C7a"},
        {"truncated at end", "a\xE2\x99", U"a\u0393\u00D6"},
        {"truncated before ascii", "\xC3" "A", U"\u251C" "A"},
        {"overlong slash", "\xC0\xAF", U"\u2514\u00BB"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\u03B1\u00C7\u00BB"},
        {"surrogate", "\xED\xA0\x80", U"\u03C6\u00E1\u00C7"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\u2320\u00C9\u00C7\u00C7"},
        {"C1 control as UTF-8", "\xC2\x9B" "2J", U"\uFFFD" "2J"},
        {"combining accent", "e\xCC\x81", U"e\uFFFD"},
        {"zero-width space", "a\xE2\x80\x8B" "b", U"a\uFFFDb"},
        {"byte order mark", "\xEF\xBB\xBFx", U"\uFFFDx"},
        {"double-width CJK", "\xE4\xB8\xAD", U"\uFFFD"},
        {"emoji", "\xF0\x9F\x98\x80", U"\uFFFD"},
        {"non-character", "\xEF\xBF\xBE", U"\uFFFD"},
        {"line separator", "\xE2\x80\xA8", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayCodePoints(c.bytes), c.cells) << c.name;
        EXPECT_EQ(DisplayWidth(c.bytes), c.cells.size()) << c.name;
    }
}

TEST(DisplayTextTest, TerminalEscapesInTextNeverComeOutAsControls) {
    // A comment holding clear-screen, bell, a title-setting OSC and C1 CSI.
    const std::string hostile = "\x1B[2J\x07\x1B]0;pwned\x07\x9B" "31m\x0D\x0A\x08\x7F";
    const std::u32string cells = DisplayCodePoints(hostile);
    ASSERT_EQ(cells.size(), hostile.size());
    for (char32_t c : cells) {
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << std::hex << unsigned(c);
    }
    EXPECT_EQ(cells.substr(0, 4), U"\u2190[2J");
}

TEST(DisplayTextTest, NextDisplayUnitAdvancesByWholeSequences) {
    const std::string text = "a\xC3\xA9\xE6\xE2\x99\x94z";
    std::size_t pos = 0;
    std::vector<std::size_t> ends;
    while (pos < text.size()) {
        NextDisplayUnit(text, pos);
        ends.push_back(pos);
    }
    EXPECT_EQ(ends, (std::vector<std::size_t>{1, 3, 4, 7, 8}));
}

TEST(DisplayTextTest, TerminalSafeLetsOnlySingleCellCharactersThrough) {
    EXPECT_EQ(TerminalSafe(U'a'), U'a');
    EXPECT_EQ(TerminalSafe(U'\u2554'), U'\u2554');
    EXPECT_EQ(TerminalSafe(U'\u265F'), U'\u265F');
    EXPECT_EQ(TerminalSafe(0x1B), U'\u2190');
    EXPECT_EQ(TerminalSafe(0x00), U' ');
    EXPECT_EQ(TerminalSafe(0x7F), U'\uFFFD');
    EXPECT_EQ(TerminalSafe(0x9B), U'\uFFFD');
    EXPECT_EQ(TerminalSafe(0xD800), U'\uFFFD');
    EXPECT_EQ(TerminalSafe(0x110000), U'\uFFFD');
    EXPECT_EQ(TerminalSafe(U'\u4E2D'), U'\uFFFD');
    EXPECT_EQ(TerminalSafe(U'\u0301'), U'\uFFFD');
}

}  // namespace
}  // namespace forms
