/*
 * Checks that Screen drops writes outside its 80 by 25 cells and that RowText returns a row as
 * UTF-8 bytes.
 */
#include "forms/screen.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(ScreenTest, PutOutsideIsIgnoredAndRowTextIsUtf8) {
    Screen s;
    s.Put(-1, 0, U'X', 7, 0);
    s.Put(80, 0, U'X', 7, 0);
    s.Put(0, 0, U'\u265A', 15, 0);
    s.Put(79, 24, U'z', 7, 0);
    EXPECT_EQ(s.RowText(0).substr(0, 3), "\xE2\x99\x9A");
    EXPECT_EQ(s.RowText(0).size(), 3u + 79u);
    EXPECT_EQ(s.RowText(24).back(), 'z');
}

}  // namespace
}  // namespace forms
