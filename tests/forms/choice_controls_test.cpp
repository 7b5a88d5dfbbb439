// Labels, frames, option buttons and check boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/headless_backend.h"
#include "forms/label.h"
#include "forms/option_button.h"

namespace forms {
namespace {

// Members are built in this order and destroyed in reverse, so the backend exists before the
// Application that takes it. Controls made in the test bodies are locals and are destroyed before
// this form.
struct ChoiceTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form main{"frmMain", "Main"};
};

TEST_F(ChoiceTest, LabelAlignmentLeftRightCentre) {
    struct Case {
        int alignment;
        std::string expected;
    };
    // The caption fills 2 of 10 cells, which leaves 8 blanks: all on the right for 0, all on the
    // left for 1, and 4 on each side for 2.
    const Case cases[] = {{0, "ab        "}, {1, "        ab"}, {2, "    ab    "}};
    Label lbl("lblA", "ab");
    lbl.SetGeometry(0, 0, 1, 10);
    main.Add(lbl);
    main.Show();
    for (const Case& c : cases) {
        lbl.SetAlignment(c.alignment);
        app.Render();
        EXPECT_EQ(backend.Row(1).substr(0, 10), c.expected) << c.alignment;
    }
}

TEST_F(ChoiceTest, CaptionControlBytesNeverReachTheScreen) {
    Label lbl("lblA", "a\x1b[2J\x07z");
    lbl.SetGeometry(0, 0, 1, 10);
    main.Add(lbl);
    main.Show();
    app.Render();
    // The caption is 7 bytes long, so this loop also covers the 3 blank cells behind it.
    for (int x = 0; x < 10; ++x) {
        char32_t ch = backend.CellAt(x, 1).ch;
        EXPECT_TRUE(ch >= 32 && ch != 127) << x;
    }
    EXPECT_EQ(backend.CellAt(0, 1).ch, U'a');
    EXPECT_EQ(backend.CellAt(6, 1).ch, U'z');  // ESC [ 2 J BEL took one cell each
}

TEST_F(ChoiceTest, FrameDrawsCaptionAndPlacesChildrenInsideBorder) {
    Frame fra("fraHead", "Header Information");
    fra.SetGeometry(0, 26, 10, 52);
    Label lbl("Label2", "Event");
    lbl.SetGeometry(0, 0, 1, 6);
    fra.Add(lbl);
    main.Add(fra);
    main.Show();
    app.Render();
    // SetGeometry takes top, left, height, width, while Rect holds x, y, width, height. Column 27
    // is the frame's 26 plus its border; row 2 is one row for the form's top edge plus one for the
    // frame's.
    EXPECT_EQ(lbl.ScreenRect(), (Rect{27, 2, 6, 1}));
    EXPECT_EQ(backend.CellAt(26, 1).ch, U'┌');
    EXPECT_NE(backend.Row(1).find("Header Information"), std::string::npos);
    EXPECT_EQ(backend.CellAt(27, 2).ch, U'E');
    EXPECT_EQ(backend.CellAt(31, 2).ch, U't');
    // A child outside the frame's inside is clipped, never drawn over the border.
    Label wide("lblWide", std::string(60, 'W'));
    wide.SetGeometry(1, 0, 1, 60);
    fra.Add(wide);
    app.Render();
    // The frame covers columns 26 to 77, so its right border is at 26 + 51. The label starts at
    // column 27 and would reach column 86 if it were not cut off.
    EXPECT_EQ(backend.CellAt(26 + 51, 3).ch, U'│');
}

TEST_F(ChoiceTest, OptionButtonsOneChosenPerContainerClickOnlyOnChange) {
    Frame fraA("fraA", "A"), fraB("fraB", "B");
    fraA.SetGeometry(0, 0, 5, 20);
    fraB.SetGeometry(0, 30, 5, 20);
    OptionButton a1("a1", "One"), a2("a2", "Two"), b1("b1", "Uno");
    a1.SetGeometry(0, 0, 1, 10);
    a2.SetGeometry(1, 0, 1, 10);
    b1.SetGeometry(0, 0, 1, 10);
    fraA.Add(a1);
    fraA.Add(a2);
    fraB.Add(b1);
    main.Add(fraA);
    main.Add(fraB);
    std::vector<std::string> clicks;
    // The pointer o is captured by value because it changes with each round of the loop; clicks
    // must be captured by reference to collect the names.
    for (OptionButton* o : {&a1, &a2, &b1}) o->Click = [&clicks, o] { clicks.push_back(o->Name()); };
    main.Show();

    a1.SetValue(true);
    b1.SetValue(true);
    EXPECT_TRUE(a1.Value());
    EXPECT_TRUE(b1.Value());  // another container keeps its own choice
    a1.SetValue(true);        // unchanged: no Click
    a2.SetValue(true);
    EXPECT_FALSE(a1.Value());
    EXPECT_TRUE(b1.Value());
    // Four assignments give three clicks. Choosing a2 clears a1, and a1 raises no Click for losing
    // its choice.
    EXPECT_EQ(clicks, (std::vector<std::string>{"a1", "b1", "a2"}));

    // The click is only queued here; DoEvents delivers it. The key press below goes straight
    // through Dispatch.
    backend.PushClickOn(a1);
    app.DoEvents();
    EXPECT_TRUE(a1.Value());
    EXPECT_FALSE(a2.Value());
    EXPECT_EQ(clicks.back(), "a1");
    // Arrows move through the group, choosing as they go; Tab stops only at the chosen one.
    app.Dispatch(Event::KeyPress(kKeyDown));
    EXPECT_TRUE(a2.Value());
    EXPECT_EQ(main.ActiveControl(), &a2);
    std::vector<Control*> order = main.TabOrder();
    // Each frame contributes its chosen button, so a1 is missing while a2 holds the choice.
    EXPECT_EQ(order, (std::vector<Control*>{&a2, &b1}));
    app.Render();
    EXPECT_NE(backend.Row(3).find("(•) Two"), std::string::npos) << backend.Row(3);
}

TEST_F(ChoiceTest, CheckBoxValueFromCodeAndUser) {
    CheckBox chk("chkWKKSide", "White can castle king's side");
    chk.SetGeometry(0, 0, 1, 32);
    main.Add(chk);
    int clicks = 0;
    chk.Click = [&] { ++clicks; };
    main.Show();
    chk.SetValue(1);
    chk.SetValue(1);
    EXPECT_EQ(clicks, 1);
    // The check box is the form's only control, so the space key reaches it without a SetFocus
    // call.
    app.Dispatch(Event::KeyPress(U' '));
    EXPECT_EQ(chk.Value(), 0);
    // Offset 5 lies on the caption, past the "[X] " mark, so the text toggles the box as well. The
    // count reaches 3: one change from code, one by key, one by mouse.
    backend.PushClickOn(chk, 5);
    app.DoEvents();
    EXPECT_EQ(chk.Value(), 1);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(backend.Row(1).substr(0, 32), "[X] White can castle king's side");
}

}  // namespace
}  // namespace forms
