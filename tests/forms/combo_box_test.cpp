// ComboBox: the list (AddItem at a position, RemoveItem), Text and Change, Up/Down through
// the entries, and the drop-down list opened by key and by mouse.
#include "forms/combo_box.h"

#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/headless_backend.h"

namespace forms {
namespace {

// Fixture with one focused combo box on a shown form, driven through a headless backend. Input is
// either dispatched directly or queued on the backend and run by DoEvents; queued actions let a
// test look at the state between two inputs.
struct ComboBoxTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form form{"frmExport", "Export"};
    ComboBox combo{"cmbExpFile"};
    int changes = 0;
    int clicks = 0;

    void SetUp() override {
        combo.SetGeometry(2, 10, 1, 20);  // screen row 3, columns 10..29
        form.Add(combo);
        form.Show();
        combo.SetFocus();
        // The handlers are attached after the focus is set, so both counters start at zero for the
        // test body whatever the setup raises.
        combo.Change = [this] { ++changes; };
        combo.Click = [this] { ++clicks; };
    }
    // n cells of a screen row as UTF-8.
    std::string Cells(int x, int y, int n) const {
        std::string out;
        // Counts cells, not bytes: a cell with an arrow or ellipsis adds several bytes to the
        // result.
        for (int i = 0; i < n; ++i) out += EncodeUtf8(backend.CellAt(x + i, y).ch);
        return out;
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (int i = 0; i < combo.ListCount(); ++i) out.push_back(combo.List(i));
        return out;
    }
};

// The last of the 20 cells holds the drop-down arrow, leaving 19 for text. Without the focus, one
// of those goes to the ellipsis and 18 to the end of the path, "annotated/game.txt".
TEST_F(ComboBoxTest, ALongTextShowsItsEndWithoutTheFocus) {
    combo.SetText("/home/user/exports/annotated/game.txt");  // 37 cells, 19 shown
    app.Render();
    EXPECT_EQ(Cells(10, 3, 19), "/home/user/exports/");  // focused: the start, to edit it
    ComboBox next{"cmbNext"};
    next.SetGeometry(4, 10, 1, 20);
    form.Add(next);
    // Taking the focus away from combo is what switches its display from the start of the text to
    // the end.
    next.SetFocus();
    app.Render();
    EXPECT_EQ(Cells(10, 3, 20), "\u2026annotated/game.txt\u2193");
    EXPECT_EQ(combo.Text(), "/home/user/exports/annotated/game.txt");
}

TEST_F(ComboBoxTest, ListEditing) {
    combo.AddItem("B.TXT");
    combo.AddItem("A.TXT", 0);
    // Position 2 equals the current count, so this is an insertion at the very end.
    combo.AddItem("C.TXT", 2);
    combo.AddItem("Z.TXT", 99);  // past the end: appended
    EXPECT_EQ(Items(), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT", "Z.TXT"}));
    combo.RemoveItem(1);
    combo.RemoveItem(7);  // outside the list: nothing
    EXPECT_EQ(Items(), (std::vector<std::string>{"A.TXT", "C.TXT", "Z.TXT"}));
    // Reading an index outside the list gives an empty string.
    EXPECT_EQ(combo.List(5), "");
    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
}

TEST_F(ComboBoxTest, TextChangeByCodeAndTyping) {
    combo.SetText("GAME.TXT");
    combo.SetText("GAME.TXT");
    // The second assignment has the same text and raises no Change.
    EXPECT_EQ(changes, 1);
    app.Dispatch(Event::KeyPress(kKeyEnd));
    app.Dispatch(Event::KeyPress(kKeyBackspace));
    app.Dispatch(Event::KeyPress('X'));
    EXPECT_EQ(combo.Text(), "GAME.TXX");
    // End only moves the caret; Backspace and the typed X each add one Change to the first.
    EXPECT_EQ(changes, 3);
    app.Render();
    EXPECT_EQ(Cells(10, 3, 8), "GAME.TXX");
    // The box starts at column 10 and the caret stands after eight characters, hence 18.
    EXPECT_EQ(backend.CursorX(), 18);
}

TEST_F(ComboBoxTest, UpAndDownStepThroughTheEntries) {
    for (const char* s : {"ONE", "TWO", "THREE"}) combo.AddItem(s);
    // Nothing is selected yet, so the first Down lands on the first entry rather than the second.
    app.Dispatch(Event::KeyPress(kKeyDown));
    EXPECT_EQ(combo.Text(), "ONE");
    app.Dispatch(Event::KeyPress(kKeyDown));
    app.Dispatch(Event::KeyPress(kKeyDown));
    app.Dispatch(Event::KeyPress(kKeyDown));  // stays on the last
    EXPECT_EQ(combo.Text(), "THREE");
    EXPECT_EQ(combo.ListIndex(), 2);
    // Four key presses but three Clicks: the press that stays on the last entry raises none.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ComboBoxTest, DropDownByKeyChoosesWithEnterAndEscLeavesTheText) {
    for (const char* s : {"ONE", "TWO", "THREE"}) combo.AddItem(s);
    backend.PushKey(kKeyDown, false, false, /*alt=*/true);
    backend.PushAction([&] { EXPECT_TRUE(combo.DroppedDown()); });
    // The open list starts at its first entry, so a single Down reaches TWO, which Enter then
    // takes.
    backend.PushKey(kKeyDown);
    backend.PushKey(kKeyEnter);
    app.DoEvents();
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(combo.Text(), "TWO");
    EXPECT_EQ(clicks, 1);

    backend.PushKey(kKeyF1 + 3);  // F4
    backend.PushKey(kKeyDown);
    // Escape drops the move made by the Down before it, so the earlier choice stays in Text.
    backend.PushKey(kKeyEscape);
    app.DoEvents();
    EXPECT_EQ(combo.Text(), "TWO");
    EXPECT_FALSE(backend.Starved());
}

TEST_F(ComboBoxTest, DropDownByMouseShowsTheListBelowAndAClickChooses) {
    for (const char* s : {"ONE", "TWO", "THREE"}) combo.AddItem(s);
    backend.PushClickOn(combo, 19, 0);  // the button
    backend.PushAction([&] {
        // Cells are read from the last drawn screen, so the open list must be rendered before it
        // can be checked.
        app.Render();
        EXPECT_EQ(Cells(11, 5, 3), "ONE");  // framed list from row 4
        EXPECT_EQ(Cells(11, 7, 5), "THREE");
    });
    // The frame takes row 4, so the entries lie on rows 5 to 7 and this click hits THREE.
    backend.PushClick(12, 7);
    app.DoEvents();
    EXPECT_EQ(combo.Text(), "THREE");
    EXPECT_EQ(changes, 1);
    // Drawing again shows that the closed list leaves no remains on the form beneath it.
    app.Render();
    EXPECT_EQ(Cells(11, 5, 3), "   ");  // closed again
}

TEST_F(ComboBoxTest, AClickOutsideTheOpenListClosesItAndChoosesNothing) {
    for (const char* s : {"ONE", "TWO", "THREE"}) combo.AddItem(s);
    backend.PushClickOn(combo, 19, 0);
    backend.PushAction([&] { EXPECT_TRUE(combo.DroppedDown()); });
    backend.PushClick(70, 20);  // far from the list
    // Queued right after the click, so it shows that the click itself closed the list, before
    // DoEvents returns.
    backend.PushAction([&] { EXPECT_FALSE(combo.DroppedDown()); });
    app.DoEvents();
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(backend.Starved());
}

}  // namespace
}  // namespace forms
