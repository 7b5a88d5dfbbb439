// HScrollBar: Change on every input that moves Value and on code assignment only when the
// value changes; arrows, track, thumb drag, wheel and keys.
#include "forms/scroll_bar.h"

#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/headless_backend.h"

namespace forms {
namespace {

struct ScrollBarTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form form{"frmMain", "Main"};
    HScrollBar bar{"hscPGNGame"};
    int changes = 0;

    void SetUp() override {
        // 13 cells on screen row 1: arrows at x 0 and 12, track cells x 1..11.
        bar.SetGeometry(0, 0, 1, 13);
        bar.SetMin(1);
        bar.SetMax(101);
        bar.SetLargeChange(10);
        form.Add(bar);
        form.Show();
        bar.SetFocus();
        bar.Change = [this] { ++changes; };
    }
    void Mouse(MouseAction a, int x) { app.Dispatch(Event::Mouse(a, x, 1)); }
    void Click(int x) {
        Mouse(MouseAction::Press, x);
        Mouse(MouseAction::Release, x);
    }
};

TEST_F(ScrollBarTest, EveryInputThatMovesTheValueRaisesChangeOnce) {
    struct Step {
        const char* what;
        std::function<void(ScrollBarTest&)> act;
        int value;
    } steps[] = {
        {"right arrow", [](ScrollBarTest& t) { t.Click(12); }, 2},
        {"left arrow", [](ScrollBarTest& t) { t.Click(0); }, 1},
        {"track right of the thumb", [](ScrollBarTest& t) { t.Click(8); }, 11},
        {"track left of the thumb", [](ScrollBarTest& t) { t.Click(1 + 0); }, 1},
        {"right key", [](ScrollBarTest& t) { t.app.Dispatch(Event::KeyPress(kKeyRight)); }, 2},
        {"page down", [](ScrollBarTest& t) { t.app.Dispatch(Event::KeyPress(kKeyPageDown)); },
         12},
        {"end", [](ScrollBarTest& t) { t.app.Dispatch(Event::KeyPress(kKeyEnd)); }, 101},
        {"home", [](ScrollBarTest& t) { t.app.Dispatch(Event::KeyPress(kKeyHome)); }, 1},
        {"wheel down", [](ScrollBarTest& t) { t.Mouse(MouseAction::WheelDown, 5); }, 2},
        {"code", [](ScrollBarTest& t) { t.bar.SetValue(50); }, 50},
    };
    for (const Step& s : steps) {
        changes = 0;
        s.act(*this);
        EXPECT_EQ(bar.Value(), s.value) << s.what;
        EXPECT_EQ(changes, 1) << s.what;
    }
}

TEST_F(ScrollBarTest, NoChangeWhenTheValueStays) {
    bar.SetValue(101);
    changes = 0;
    Click(12);                                     // already at Max
    app.Dispatch(Event::KeyPress(kKeyEnd));
    bar.SetValue(101);                             // same value by code
    bar.SetValue(500);                             // clamped to the same value
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bar.Value(), 101);
    bar.SetMax(40);                                // the range no longer holds Value
    EXPECT_EQ(bar.Value(), 40);
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollBarTest, DraggingTheThumbRaisesChangeAtEachStep) {
    bar.SetValue(1);  // thumb on the first track cell, x = 1
    changes = 0;
    Mouse(MouseAction::Press, 1);
    EXPECT_EQ(changes, 0);  // pressing the thumb itself moves nothing
    Mouse(MouseAction::Drag, 6);
    EXPECT_EQ(bar.Value(), 51);
    Mouse(MouseAction::Drag, 30);  // past the end of the bar: Max
    EXPECT_EQ(bar.Value(), 101);
    Mouse(MouseAction::Release, 30);
    EXPECT_EQ(changes, 2);
    Mouse(MouseAction::Drag, 3);  // no button held any more
    EXPECT_EQ(bar.Value(), 101);

    app.Render();
    EXPECT_EQ(backend.CellAt(11, 1).ch, U'█');  // thumb drawn at the end of the track
    EXPECT_EQ(backend.CursorX(), 11);            // the focus shows on the thumb
}

TEST(ScrollModelTest, ThumbAndTrackAgree) {
    ScrollModel m;
    m.min = 1;
    m.max = 1;  // one game: the thumb sits still
    EXPECT_EQ(m.ThumbCell(13), 0);
    EXPECT_EQ(m.ValueAtTrackCell(5, 13), 1);
    m.max = 11;  // as many values as track cells: each value has its own cell
    for (int v = 1; v <= 11; ++v) {
        m.value = v;
        EXPECT_EQ(m.ThumbCell(13), v - 1);
        EXPECT_EQ(m.ValueAtTrackCell(m.ThumbCell(13), 13), v);
    }
    m.max = 5000;  // many values: the thumb reaches both ends and never moves back
    int last = -1;
    for (int v = 1; v <= 5000; v += 7) {
        m.value = v;
        EXPECT_GE(m.ThumbCell(13), last);
        last = m.ThumbCell(13);
    }
    m.value = 5000;
    EXPECT_EQ(m.ThumbCell(13), 10);
    EXPECT_EQ(m.ValueAtTrackCell(10, 13), 5000);
    EXPECT_EQ(m.ValueAtTrackCell(0, 13), 1);
}

// A thumb dragged onto the far arrow, or past the bar, stops at Max: the last column a text
// box can scroll to (as its horizontal bar builds the model: 25 columns, 10 shown, Max 16).
TEST(ScrollModelTest, ThumbDraggedOntoTheFarArrowStopsAtMax) {
    ScrollModel m;
    m.min = 0;
    m.max = 16;
    m.largeChange = 9;
    const int length = 10;  // arrow, 8 track cells, arrow
    for (int pos : {length - 2, length - 1, length, length + 20}) {
        ScrollBarMouse mouse;
        m.value = 0;
        ASSERT_EQ(m.PartAt(1, length), ScrollPart::Thumb);
        EXPECT_EQ(mouse.Apply(m, MouseAction::Press, 1, length), 0);
        ASSERT_TRUE(mouse.Dragging());
        EXPECT_EQ(mouse.Apply(m, MouseAction::Drag, pos, length), 16) << "drag to " << pos;
        EXPECT_EQ(mouse.Apply(m, MouseAction::Release, pos, length), 16) << "release at " << pos;
    }
    // The value one before Max has a track cell of its own short of the last.
    EXPECT_LT(m.ValueAtTrackCell(6, length), 16);
    // Clicks on the far arrow and the track stop at Max too.
    m.value = 16;
    EXPECT_EQ(m.ValueAfter(ScrollPart::MoreArrow), 16);
    m.value = 15;
    EXPECT_EQ(m.ValueAfter(ScrollPart::MoreArrow), 16);
    EXPECT_EQ(m.ValueAfter(ScrollPart::MoreTrack), 16);
    // And so does the mirror at the near end.
    ScrollBarMouse mouse;
    m.value = 16;
    ASSERT_EQ(m.PartAt(length - 2, length), ScrollPart::Thumb);
    mouse.Apply(m, MouseAction::Press, length - 2, length);
    EXPECT_EQ(mouse.Apply(m, MouseAction::Drag, 0, length), 0);
    EXPECT_EQ(mouse.Apply(m, MouseAction::Drag, -5, length), 0);
}

}  // namespace
}  // namespace forms
