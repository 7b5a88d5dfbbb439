/*
 * Checks platform::UpperAscii against a table in which only a to z change, while punctuation next
 * to the letter ranges, bytes above 0x7F and an embedded zero byte pass through.
 */
#include "platform/ascii_text.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiTextTest, UpperAsciiChangesOnlyTheAsciiLowerCaseLetters) {
    const struct {
        std::string_view text;
        std::string_view upper;
    } cases[] = {
        {"", ""},
        {"carlsen, Magnus", "CARLSEN, MAGNUS"},
        {"az AZ 09 `{@[", "AZ AZ 09 `{@["},
        {"Tal\xe9 M\xc3\xbcller", "TAL\xe9 M\xc3\xbcLLER"},  // Latin-1 and UTF-8 bytes kept
        {std::string_view("a\0b", 3), std::string_view("A\0B", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::UpperAscii(c.text), c.upper) << c.text;
    }
}

}  // namespace
