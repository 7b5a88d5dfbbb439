#include "forms/screen.h"

#include <gtest/gtest.h>

#include "forms/display_text.h"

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

// A double-width character shows only with its second cell after it; either half left alone
// (cut by the screen's edge or half overwritten) is a blank, so a row never shifts.
TEST(ScreenTest, ADoubleWidthCharacterShowsOnlyWhole) {
    Screen s;
    s.Put(0, 1, U'丁', 7, 0);
    s.Put(1, 1, kWideTail, 7, 0);
    s.Put(79, 1, U'立', 7, 0);  // no room for its second cell
    EXPECT_EQ(s.Shown(0, 1), U'丁');
    EXPECT_EQ(s.Shown(1, 1), kWideTail);
    EXPECT_EQ(s.Shown(79, 1), U' ');
    EXPECT_EQ(s.RowText(1), "丁" + std::string(77, ' ') + " ");

    s.Put(5, 2, U'人', 7, 0);
    s.Put(6, 2, kWideTail, 7, 0);
    s.Put(6, 2, U'x', 7, 0);  // the second half overwritten
    s.Put(10, 2, U'人', 7, 0);
    s.Put(11, 2, kWideTail, 7, 0);
    s.Put(10, 2, U'y', 7, 0);  // the first half overwritten
    EXPECT_EQ(s.Shown(5, 2), U' ');
    EXPECT_EQ(s.Shown(11, 2), U' ');
    EXPECT_EQ(s.RowText(2), std::string(5, ' ') + " x   y" + std::string(69, ' '));
}

}  // namespace
}  // namespace forms
