// Control arrays: one name and handler set, Index first, run-time elements copied from
// element 0 and hidden, Load and Unload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/headless_backend.h"
#include "forms/label.h"
#include "forms/option_button.h"

namespace forms {
namespace {

// Starts with an array whose element 0 is usable without Load and serves as the pattern for later
// elements. Its size, alignment, colour and container are set here because Load copies them.
struct ArrayTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form frm{"Colors", "Colors"};
    ControlArray<Label> lblSquare{"lblSquare"};
    ArrayTest() {
        frm.SetGeometry(2, 21, 18, 57);
        lblSquare[0].SetGeometry(4, 0, 1, 3);
        lblSquare[0].SetAlignment(2);
        lblSquare[0].SetBackColor(6);
        frm.Add(lblSquare[0]);
    }
};

TEST_F(ArrayTest, LoadedElementCopiesElementZeroAndStartsHidden) {
    Label& e = lblSquare.Load(9);
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(e.Index(), 9);
    EXPECT_EQ(e.Name(), "lblSquare");
    EXPECT_EQ(e.Width(), 3);
    EXPECT_EQ(e.Height(), 1);
    EXPECT_EQ(e.Alignment(), 2);
    EXPECT_EQ(e.BackColor(), 6);
    EXPECT_EQ(e.Parent(), &frm);
    EXPECT_EQ(frm.Find("lblSquare", 9), &e);
    EXPECT_TRUE(lblSquare.Exists(9));
    EXPECT_EQ(lblSquare.Count(), 2);
    // Loading an index twice is an error, and reading an index that was never loaded throws
    // instead of creating the element.
    EXPECT_THROW(lblSquare.Load(9), std::logic_error);
    EXPECT_THROW(lblSquare[5], std::out_of_range);
}

TEST_F(ArrayTest, HandlersReceiveTheIndexFirst) {
    std::vector<std::string> log;
    lblSquare.Click = [&](int i) { log.push_back("click " + std::to_string(i)); };
    lblSquare.MouseDown = [&](int i, int button, int, int x, int y) {
        log.push_back("down " + std::to_string(i) + " b" + std::to_string(button) + " " +
                      std::to_string(x) + "," + std::to_string(y));
    };
    // Lays out an 8 by 8 board with squares 3 columns wide. Index 63 gets row 63 / 8 + 4 = 11 and
    // column 7 * 3 = 21. The loop starts at 1 because element 0 already stands at row 4, column 0.
    for (int i = 1; i < 64; ++i) {
        Label& e = lblSquare.Load(i);
        e.SetGeometry(i / 8 + 4, (i % 8) * 3, 1, 3);
        e.SetVisible(true);
    }
    frm.Show();
    // The handler gets positions relative to the label, so offset 2 arrives as x = 2 whatever the
    // square's place on the screen.
    backend.PushClickOn(lblSquare[63], 2, 0);
    // This is a press without a release, so the log shows MouseDown with button 2 and no Click.
    backend.PushEvent(Event::Mouse(MouseAction::Press, lblSquare[0].ScreenRect().x,
                                   lblSquare[0].ScreenRect().y, kRightButton));
    app.DoEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"down 63 b1 2,0", "click 63", "down 0 b2 0,0"}));
}

TEST_F(ArrayTest, UnloadRemovesTheElementFromScreenAndContainer) {
    Label& e = lblSquare.Load(1);
    e.SetCaption("K");
    e.SetLeft(3);
    e.SetVisible(true);
    frm.Show();
    app.Render();
    // The rectangle is saved before Unload, so the later check does not have to touch e.
    Rect r = e.ScreenRect();
    // The centre alignment copied from element 0 puts the single letter in the middle of the 3
    // cells.
    EXPECT_EQ(backend.CellAt(r.x + 1, r.y).ch, U'K');
    lblSquare.Unload(1);
    app.Render();
    EXPECT_NE(backend.CellAt(r.x + 1, r.y).ch, U'K');
    EXPECT_FALSE(lblSquare.Exists(1));
    EXPECT_EQ(frm.Find("lblSquare", 1), nullptr);
    EXPECT_THROW(lblSquare.Unload(0), std::logic_error);
    lblSquare.Load(1);  // can be loaded again
    EXPECT_TRUE(lblSquare.Exists(1));
}

TEST_F(ArrayTest, OptionArrayElementsShareOneGroup) {
    ControlArray<OptionButton> optItem{"optItem"};
    frm.Add(optItem[0]);
    optItem[0].SetValue(true);
    std::vector<int> clicks;
    // Set after element 0 was chosen, so that choice is not logged, and before Load, so the new
    // elements must pick up a handler that the array already has.
    optItem.Click = [&](int i) { clicks.push_back(i); };
    for (int k = 1; k < 4; ++k) optItem.Load(k).SetVisible(true);
    EXPECT_FALSE(optItem[1].Value());  // a copy is not chosen
    optItem[2].SetValue(true);
    EXPECT_FALSE(optItem[0].Value());
    // Choosing element 2 clears element 0, which raises no Click of its own.
    EXPECT_EQ(clicks, (std::vector<int>{2}));
}

}  // namespace
}  // namespace forms
