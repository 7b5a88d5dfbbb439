// TextBox on the headless backend: Change by typing and by code, wrapped rows on screen, the
// caret as the terminal cursor, mouse selection, the vertical and horizontal scroll bars and
// single-line scrolling.
#include "forms/text_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/headless_backend.h"
#include "forms/label.h"

namespace forms {
namespace {

struct TextBoxTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form form{"frmMain", "Main"};
    // Rows 2..6 of the screen, columns 0..10; column 10 holds the scroll bar.
    TextBox moves{"txtMoves", /*multiLine=*/true};
    TextBox event{"txtEvent"};
    int changes = 0;

    void SetUp() override {
        moves.SetGeometry(1, 0, 5, 11);
        moves.SetScrollBars(kScrollVertical);
        event.SetGeometry(10, 0, 1, 6);
        form.Add(moves);
        form.Add(event);
        form.Show();
        moves.SetFocus();
        moves.Change = [this] { ++changes; };
    }
    void Key(char32_t k, bool shift = false, bool ctrl = false) {
        app.Dispatch(Event::KeyPress(k, shift, ctrl));
    }
    void Type(std::string_view s) {
        for (unsigned char c : s) Key(c);
    }
    void Mouse(MouseAction a, int x, int y) { app.Dispatch(Event::Mouse(a, x, y)); }
    std::string Shown(int row, int width = 10) {
        app.Render();
        std::u32string cells;
        for (int x = 0; x < width; ++x) cells += backend.CellAt(x, row).ch;
        std::string out;
        for (char32_t c : cells) out += EncodeUtf8(c);
        return out;
    }
};

TEST_F(TextBoxTest, ChangeByTypingAndByCodeOnlyWhenTheTextDiffers) {
    Type("e4");
    EXPECT_EQ(moves.Text(), "e4");
    EXPECT_EQ(changes, 2);
    Key(kKeyLeft);  // moving the caret is no change
    Key(kKeyLeft, /*shift=*/false, /*ctrl=*/true);
    Key('c', false, /*ctrl=*/true);  // a menu shortcut, not text
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(moves.Text(), "e4");

    changes = 0;
    moves.SetText("e4");
    EXPECT_EQ(changes, 0);
    moves.SetText("d4");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(moves.SelStart(), 0);
    moves.SetSelStart(2);
    moves.SetSelText(" d5");
    EXPECT_EQ(moves.Text(), "d4 d5");
    EXPECT_EQ(changes, 2);
    moves.SetSelStart(0);
    moves.SetSelLength(2);
    moves.SetSelText("d4");  // the same text again: no change
    EXPECT_EQ(changes, 2);
}

TEST_F(TextBoxTest, WrapsAtBlanksAndShowsTheCaret) {
    moves.SetText("1. e4 e5 2. Nf3 Nc6\r\n3. Bb5");
    EXPECT_EQ(Shown(2), "1. e4 e5  ");
    EXPECT_EQ(Shown(3), "2. Nf3 Nc6");
    EXPECT_EQ(Shown(4), "3. Bb5    ");
    EXPECT_EQ(backend.CellAt(10, 2).ch, U'▲');
    EXPECT_EQ(backend.CursorX(), 0);
    EXPECT_EQ(backend.CursorY(), 2);
    Key(kKeyDown);
    Key(kKeyEnd);
    app.Render();
    EXPECT_EQ(moves.SelStart(), 19);  // end of "Nc6", before the CR LF
    EXPECT_EQ(backend.CursorX(), 9);  // the caret stays inside the box at the row's end
    EXPECT_EQ(backend.CursorY(), 3);
}

TEST_F(TextBoxTest, MouseClickDragAndDoubleClickSelect) {
    moves.SetText("1. e4 e5 2. Nf3 Nc6");
    Mouse(MouseAction::Press, 3, 2);  // before "e4"
    Mouse(MouseAction::Release, 3, 2);
    EXPECT_EQ(moves.SelStart(), 3);
    EXPECT_EQ(moves.SelLength(), 0);
    Mouse(MouseAction::Press, 3, 2);
    Mouse(MouseAction::Drag, 4, 3);  // to "2. N|f3" on the second row
    Mouse(MouseAction::Release, 4, 3);
    EXPECT_EQ(moves.SelText(), "e4 e5 2. N");
    app.Render();
    EXPECT_EQ(backend.CellAt(3, 2).bg, 1);  // selected cells are highlighted
    EXPECT_EQ(backend.CellAt(2, 2).bg, 15);
    Mouse(MouseAction::DoubleClick, 5, 3);  // inside "Nf3"
    EXPECT_EQ(moves.SelText(), "Nf3");

    // With the text coloured like the box (moves hidden) a selection still shows.
    moves.SetForeColor(15);
    app.Render();
    EXPECT_NE(backend.CellAt(4, 3).fg, backend.CellAt(4, 3).bg);
}

// A left press on the text raises Click once the caret stands under the pointer; the scroll
// bar does not. The mark shows in its own colours, scrolls into view without moving the caret,
// and goes with any change of the text.
TEST_F(TextBoxTest, ClickAfterTheCaretAndAMarkApartFromTheSelection) {
    std::vector<int> caretAtClick;
    moves.Click = [&] { caretAtClick.push_back(moves.SelStart()); };
    moves.SetText("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5");
    Mouse(MouseAction::Press, 3, 2);
    Mouse(MouseAction::Release, 3, 2);
    Mouse(MouseAction::Press, 10, 3);  // the scroll bar
    EXPECT_EQ(caretAtClick, std::vector<int>{3});

    moves.SetSelStart(0);
    moves.SetMark(static_cast<int>(moves.Text().rfind("b5")), 2);  // on the last row
    EXPECT_EQ(moves.SelStart(), 0);
    EXPECT_GT(moves.TopRow(), 0);
    app.Render();
    bool markShown = false;
    for (int y = 2; y <= 6; ++y)
        for (int x = 0; x < 10; ++x) markShown |= backend.CellAt(x, y).bg == 3;
    EXPECT_TRUE(markShown);
    Type("x");
    EXPECT_EQ(moves.MarkLength(), 0);
    moves.SetMark(3, 100);  // cut at the end of the text
    EXPECT_EQ(moves.MarkLength(), static_cast<int>(moves.Text().size()) - 3);
    moves.SetText("new");
    EXPECT_EQ(moves.MarkLength(), 0);
}

TEST_F(TextBoxTest, VerticalScrollBarArrowsTrackThumbAndWheel) {
    std::string text;
    for (int i = 1; i <= 20; ++i) text += (i > 1 ? "\r\n" : "") + std::to_string(i) + ".";
    moves.SetText(text);  // 20 rows, 5 shown: TopRow 0..15
    Mouse(MouseAction::Press, 10, 6);  // down arrow
    Mouse(MouseAction::Release, 10, 6);
    EXPECT_EQ(moves.TopRow(), 1);
    EXPECT_EQ(Shown(2, 3), "2. ");
    Mouse(MouseAction::Press, 10, 5);  // track below the thumb: a page
    Mouse(MouseAction::Release, 10, 5);
    EXPECT_EQ(moves.TopRow(), 5);
    Mouse(MouseAction::WheelUp, 4, 4);
    EXPECT_EQ(moves.TopRow(), 2);
    moves.SetTopRow(0);
    Mouse(MouseAction::Press, 10, 3);  // the thumb
    Mouse(MouseAction::Drag, 10, 40);  // far below: the last page
    Mouse(MouseAction::Release, 10, 40);
    EXPECT_EQ(moves.TopRow(), 15);
    EXPECT_EQ(Shown(6, 3), "20.");
    // The caret (still on the first row) is scrolled out of view: no cursor shown.
    EXPECT_EQ(backend.CursorX(), -1);
    Key(kKeyDown);  // a key brings the caret back into view
    EXPECT_EQ(moves.TopRow(), 1);
}

// Page keys turn the text by a page from the first press on, the caret keeping its row on
// screen; at the ends the scroll stops and the caret goes on to the first or last row.
TEST_F(TextBoxTest, PageKeysScrollAWholePageFromTheFirstPress) {
    std::string text;
    for (int i = 1; i <= 20; ++i) text += (i > 1 ? "\r\n" : "") + std::to_string(i) + ".";
    moves.SetText(text);  // 20 rows, 5 shown
    const struct {
        char32_t key;
        int topRow;
        const char* firstShown;
    } steps[] = {
        {kKeyPageDown, 5, "6. "}, {kKeyPageDown, 10, "11."}, {kKeyPageUp, 5, "6. "},
        {kKeyPageDown, 10, "11."}, {kKeyPageDown, 15, "16."}, {kKeyPageDown, 15, "16."},
        {kKeyPageUp, 10, "11."},
    };
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(moves.TopRow(), s.topRow);
        EXPECT_EQ(Shown(2, 3), s.firstShown);
    }
}

// The horizontal thumb dragged onto the right arrow scrolls as far as End on the longest row
// does: its last character shows, with the cell for the caret after it, and no further.
TEST_F(TextBoxTest, HorizontalThumbDraggedOntoTheRightArrowStopsAtTheLastColumn) {
    moves.SetScrollBars(kScrollBoth);  // text in columns 0..9 of rows 2..5, the bar on row 6
    const std::string longest = "abcdefghijklmnopqrstuvwxy";  // 25 columns, 10 shown
    moves.SetText(longest + "\r\nshort");
    EXPECT_EQ(Shown(2), "abcdefghij");
    Key(kKeyEnd);  // the caret after the last character of the longest row
    const std::string atEnd = Shown(2);
    EXPECT_EQ(atEnd, "qrstuvwxy ");
    Key(kKeyHome);  // back to the first column
    EXPECT_EQ(Shown(2), "abcdefghij");
    app.Render();
    EXPECT_EQ(backend.CellAt(1, 6).ch, U'█');  // the thumb, on the first track cell
    for (int x : {9, 12}) {  // the right arrow, and past the bar
        Mouse(MouseAction::Press, 1, 6);
        Mouse(MouseAction::Drag, 5, 6);
        Mouse(MouseAction::Drag, x, 6);
        EXPECT_EQ(Shown(2), atEnd) << "dragged to " << x;
        Mouse(MouseAction::Release, x, 6);
        EXPECT_EQ(Shown(2), atEnd) << "released at " << x;
        EXPECT_EQ(Shown(3), "          ");         // "short" is scrolled out of view
        EXPECT_EQ(backend.CellAt(8, 6).ch, U'█');  // the thumb on the last track cell
        // A click on the right arrow goes no further.
        Mouse(MouseAction::Press, 9, 6);
        Mouse(MouseAction::Release, 9, 6);
        EXPECT_EQ(Shown(2), atEnd);
        // The thumb dragged back to the left arrow: the first column again.
        Mouse(MouseAction::Press, 8, 6);
        Mouse(MouseAction::Drag, 0, 6);
        Mouse(MouseAction::Release, 0, 6);
        EXPECT_EQ(Shown(2), "abcdefghij");
    }
}

// A mark near the end of a long row scrolls it into view, but no further than the horizontal
// scroll bar goes: the row's end stays at the right edge.
TEST_F(TextBoxTest, AMarkScrollsSidewaysNoFurtherThanTheLastColumn) {
    moves.SetScrollBars(kScrollBoth);
    moves.SetText("abcdefghijklmnopqrstuvwxy\r\nshort");
    moves.SetMark(23, 2);  // "xy"
    EXPECT_EQ(Shown(2), "qrstuvwxy ");
    app.Render();
    EXPECT_EQ(backend.CellAt(7, 2).bg, 3);
}

// Word wrap with both scroll bars: one long line shows row by row, the text keeps its one
// line, and the caret, clicks, the mark and the vertical scroll bar work on the wrapped rows.
TEST_F(TextBoxTest, WordWrapShowsALongLineRowByRow) {
    moves.SetScrollBars(kScrollBoth);  // text in columns 0..9 of rows 2..5, the bar on row 6
    moves.SetWordWrap(true);
    std::vector<int> caretAtClick;
    moves.Click = [&] { caretAtClick.push_back(moves.SelStart()); };
    const std::string line = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7";
    moves.SetText(line);
    EXPECT_EQ(moves.Text(), line);
    EXPECT_EQ(moves.RowCount(), 5);
    EXPECT_EQ(Shown(2), "1. e4 e5  ");
    EXPECT_EQ(Shown(3), "2. Nf3 Nc6");
    EXPECT_EQ(Shown(4), "3. Bb5 a6 ");
    EXPECT_EQ(Shown(5), "4. Ba4 Nf6");

    // A click on a move places the caret at that byte of the text.
    Mouse(MouseAction::Press, 7, 5);
    Mouse(MouseAction::Release, 7, 5);
    EXPECT_EQ(caretAtClick, std::vector<int>{static_cast<int>(line.find("Nf6"))});
    app.Render();
    EXPECT_EQ(backend.CursorX(), 7);
    EXPECT_EQ(backend.CursorY(), 5);
    // Down goes to the next wrapped row, scrolling it into view.
    Key(kKeyDown);
    EXPECT_EQ(moves.TopRow(), 1);
    EXPECT_EQ(moves.SelStart(), static_cast<int>(line.find("Be7")));
    EXPECT_EQ(Shown(5), "5. O-O Be7");
    // The horizontal bar has nothing to scroll.
    Mouse(MouseAction::Press, 9, 6);
    Mouse(MouseAction::Release, 9, 6);
    EXPECT_EQ(Shown(5), "5. O-O Be7");

    // The mark of a move on a row out of view scrolls that row into view.
    moves.SetTopRow(0);
    moves.SetMark(static_cast<int>(line.find("O-O")), 3);
    EXPECT_EQ(moves.TopRow(), 1);
    app.Render();
    for (int x = 3; x < 6; ++x) EXPECT_EQ(backend.CellAt(x, 5).bg, 3) << x;

    // The vertical bar scrolls the wrapped rows.
    moves.SetTopRow(0);
    Mouse(MouseAction::Press, 10, 5);  // its down arrow
    Mouse(MouseAction::Release, 10, 5);
    EXPECT_EQ(moves.TopRow(), 1);
    EXPECT_EQ(Shown(2), "2. Nf3 Nc6");
}

// Chinese, Japanese and Korean text shows as its glyphs, two cells each. A glyph that does
// not fit in the last cell of its control is a blank: it never reaches the control beside it.
TEST_F(TextBoxTest, DoubleWidthCharactersTakeTwoCellsAndStayInTheirControl) {
    Label black{"lblBlack", "王X"};
    black.SetGeometry(10, 6, 1, 3);  // right after the box's six cells
    Label name{"lblName", "丁立人"};
    name.SetGeometry(13, 0, 2, 3);  // three cells wide: one glyph a row
    Label cut{"lblCut", "丁立"};
    cut.SetGeometry(16, 0, 1, 3);  // room for one glyph and half of the next
    form.Add(black);
    form.Add(name);
    form.Add(cut);
    event.SetText("a丁立人");  // 7 cells for a box of 6
    app.Render();
    const std::u32string cells = {U'a', U'丁', kWideTail, U'立', kWideTail,
                                  U' ', U'王', kWideTail, U'X'};
    for (int x = 0; x < static_cast<int>(cells.size()); ++x)
        EXPECT_EQ(backend.CellAt(x, 11).ch, cells[x]) << x;
    EXPECT_EQ(backend.Row(11).substr(0, 12), "a丁立 王X");
    EXPECT_EQ(backend.Row(14).substr(0, 4), "丁 ");
    EXPECT_EQ(backend.Row(15).substr(0, 4), "立 ");
    EXPECT_EQ(backend.CellAt(0, 17).ch, U'丁');
    EXPECT_EQ(backend.CellAt(2, 17).ch, U' ');  // the cell itself holds no half glyph

    // At the end of the text the box scrolls by cells: the half of 丁 left of the edge is
    // a blank, and the caret stands after 人.
    event.SetFocus();
    Key(kKeyEnd);
    app.Render();
    EXPECT_EQ(backend.Row(11).substr(0, 12), " 立人 王X");
    EXPECT_EQ(backend.CursorX(), 5);
    // A click on either half of a glyph puts the caret before it.
    for (int x : {1, 2}) {
        Mouse(MouseAction::Press, x, 11);
        Mouse(MouseAction::Release, x, 11);
        EXPECT_EQ(event.SelStart(), 4) << x;
    }
}

TEST_F(TextBoxTest, SingleLineBoxScrollsSidewaysAndLeavesEnterToTheForm) {
    event.SetFocus();
    for (unsigned char c : std::string_view("Hastings 1895")) app.Dispatch(Event::KeyPress(c));
    EXPECT_EQ(event.Text(), "Hastings 1895");
    app.Render();
    EXPECT_EQ(Shown(11, 6), " 1895 ");  // the end of the text, caret on the last cell
    EXPECT_EQ(backend.CursorX(), 5);
    EXPECT_EQ(backend.CursorY(), 11);
    EXPECT_FALSE(event.HandleKey(Event::KeyPress(kKeyEnter)));
    Key(kKeyHome);
    EXPECT_EQ(Shown(11, 6), "Hastin");
}

}  // namespace
}  // namespace forms
