#include "forms/text_wrap.h"

#include <gtest/gtest.h>

#include <string>

namespace forms {
namespace {

// The rows of a layout as the texts they show, joined by "|" where the line wrapped and by
// "/" where a line break ended the row.
std::string Shown(std::string_view text, int width, bool wrap) {
    std::string out;
    const auto rows = LayoutText(text, DetectTextEncoding(text), width, wrap);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += rows[i - 1].softEnd ? '|' : '/';
        out += std::string(text.substr(rows[i].start, rows[i].end - rows[i].start));
    }
    return out;
}

TEST(TextWrapTest, RowsOfTypicalTexts) {
    struct Case {
        const char* text;
        int width;
        bool wrap;
        const char* rows;
    } cases[] = {
        {"", 10, true, ""},
        {"short", 10, true, "short"},
        {"one\r\ntwo", 10, true, "one/two"},
        {"one\r\n", 10, true, "one/"},
        {"a\nb\rc", 10, true, "a/b/c"},                     // lone LF and CR also end lines
        {"1. e4 e5 2. Nf3 Nc6", 9, true, "1. e4 e5 |2. Nf3 |Nc6"},
        {"1. e4 e5 2. Nf3 Nc6", 10, true, "1. e4 e5 |2. Nf3 Nc6"},
        {"abcdefghij klm", 10, true, "abcdefghij |klm"},  // word ends at the edge
        {"abcde     fgh", 5, true, "abcde     |fgh"},     // blanks hang off the row
        {"abcdefghijklmnopqrstuvwxy", 10, true, "abcdefghij|klmnopqrst|uvwxy"},
        {"ab abcdefghijklmn", 10, true, "ab |abcdefghij|klmn"},
        {"word   ", 4, true, "word   "},                   // trailing blanks never make a row
        {"1. e4 e5 2. Nf3 Nc6", 10, false, "1. e4 e5 2. Nf3 Nc6"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, true, "\xC3\xA9\xC3\xA9|\xC3\xA9"},  // cells, not bytes
        {"e\xCC\x81" "e\xCC\x81" "e", 2, true, "e\xCC\x81" "e\xCC\x81|e"},  // marks take no cell
        {"\xC3\xA9\xE9\xC3\xA9", 2, true, "\xC3\xA9|\xE9\xC3|\xA9"},  // Windows-1252: bytes
        // A double-width character takes two cells and never parts across rows.
        {"丁立人", 5, true, "丁立|人"},
        {"丁立人", 4, true, "丁立|人"},
        {"a丁立", 4, true, "a丁|立"},
        {"丁 立人", 4, true, "丁 |立人"},
        {"丁立", 1, true, "丁|立"},  // a box narrower than one character still shows them
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.text, c.width, c.wrap), c.rows) << c.text;
}

TEST(TextWrapTest, CellLengthFollowsTheTextsEncoding) {
    struct Case {
        const char* bytes;
        int length;
    } cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},
        {"\xE2\x99\x9A", 3},
        {"\xF0\x9F\x98\x80", 4},
        {"\xC0\xAF", 1},          // overlong
        {"\xED\xA0\x80", 1},      // surrogate
        {"\xF4\x90\x80\x80", 1},  // past U+10FFFF
        {"\xE6", 1},              // figurine byte on its own
        {"\xC3", 1},              // cut short
        {"e\xCC\x81x", 3},        // a letter with its combining accent
        {"a\xE2\x80\x8D\xEF\xB8\x8F", 7},  // joiner and variation selector join the letter
        {"\xCC\x81\xCC\x82", 4},  // marks with nothing before them: one cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellLength(c.bytes, 0, DetectTextEncoding(c.bytes)), c.length) << c.bytes;
}

TEST(TextWrapTest, CaretRowColRoundTrip) {
    const std::string text = "1. e4 e5 2. Nf3 Nc6\r\nxy";
    const auto rows = LayoutText(text, TextEncoding::Utf8, 9, true);  // "1. e4 e5 " "2. Nf3 " "Nc6" "xy"
    struct Case {
        std::size_t pos;
        RowCol rc;
    } cases[] = {
        {0, {0, 0}}, {8, {0, 8}}, {9, {1, 0}},   // a wrapped row's end is the next row's start
        {15, {1, 6}}, {16, {2, 0}}, {19, {2, 3}},  // end of line before CR LF
        {20, {2, 3}},                              // between CR and LF: shown at line end
        {21, {3, 0}}, {23, {3, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(CaretRowCol(text, TextEncoding::Utf8, rows, c.pos), c.rc) << c.pos;

    EXPECT_EQ(CaretPosAt(text, TextEncoding::Utf8, rows, 0, 4), 4u);
    EXPECT_EQ(CaretPosAt(text, TextEncoding::Utf8, rows, 0, 99), 8u);   // stays on the wrapped row
    EXPECT_EQ(CaretPosAt(text, TextEncoding::Utf8, rows, 2, 99), 19u);  // before the line break
    EXPECT_EQ(CaretPosAt(text, TextEncoding::Utf8, rows, 3, 99), 23u);  // end of the text
    EXPECT_EQ(CaretPosAt(text, TextEncoding::Utf8, rows, 9, 1), 22u);   // rows clamp
}

// The caret and clicks count cells: a double-width character is two columns, and a click on
// either half of it puts the caret before it.
TEST(TextWrapTest, DoubleWidthCharactersTakeTwoColumns) {
    const std::string text = "a丁立人";  // bytes 0, 1..3, 4..6, 7..9
    const auto rows = LayoutText(text, TextEncoding::Utf8, 6, true);  // "a丁立" "人"
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(CaretRowCol(text, TextEncoding::Utf8, rows, 4), (RowCol{0, 3}));
    EXPECT_EQ(CaretRowCol(text, TextEncoding::Utf8, rows, 10), (RowCol{1, 2}));
    EXPECT_EQ(CellCount(text, TextEncoding::Utf8, 0, text.size()), 7);
    struct Case {
        int row, col;
        std::size_t pos;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 1}, {0, 3, 4},
                 {0, 4, 4}, {1, 0, 7}, {1, 1, 7}, {1, 2, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(CaretPosAt(text, TextEncoding::Utf8, rows, c.row, c.col), c.pos)
            << c.row << "," << c.col;
    }
}

}  // namespace
}  // namespace forms
