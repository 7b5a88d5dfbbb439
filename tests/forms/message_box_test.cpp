// Message boxes (kinds, default buttons, results) and input boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/headless_backend.h"
#include "forms/message_box.h"

namespace forms {
namespace {

// Exercises MsgBox and InputBox on a headless backend, with a main form shown beneath them. Both
// calls return only once the box has an answer, so a test queues its keys, clicks, actions or
// ready-made answers first, then calls the box and checks what it returned. An action queued with
// PushAction runs while the box is on screen, which lets a test look up a caption with Find and
// click the cell it was found in. Afterwards Boxes() tells what was asked, Pending() what input
// was left over and Starved() whether the input ran out.
struct BoxTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form main{"frmMain", "Annotrix"};
    BoxTest() {
        app.Title = "Annotrix";
        main.Show();
    }
    // Screen cell (x, y) where text first appears, searching the rows shown last.
    bool Find(const std::string& text, int& x, int& y) {
        // The row is gathered as one code point per cell, so the index of a match is also its
        // column; in UTF-8 the border glyphs would take several bytes and shift it. The search
        // text is widened byte by byte, which suits ASCII only. When nothing matches, x keeps its
        // old value and y ends at kScreenHeight.
        for (y = 0; y < kScreenHeight; ++y) {
            std::u32string row;
            for (int cx = 0; cx < kScreenWidth; ++cx) row += backend.CellAt(cx, y).ch;
            std::u32string want(text.begin(), text.end());
            std::size_t at = row.find(want);
            if (at != std::u32string::npos) {
                x = static_cast<int>(at);
                return true;
            }
        }
        return false;
    }
};

TEST_F(BoxTest, KindsKeysAndResults) {
    struct Case {
        int kind;
        std::vector<Event> keys;
        int expected;
    };
    auto K = [](char32_t k) { return Event::KeyPress(k); };
    const Case cases[] = {
        {kMbOkOnly, {K(kKeyEnter)}, kIdOk},
        {kMbOkOnly, {K(kKeyEscape)}, kIdOk},
        {kMbYesNoCancel, {K(kKeyEnter)}, kIdYes},
        {kMbYesNoCancel, {K(kKeyEscape)}, kIdCancel},
        {kMbYesNoCancel, {K(U'n')}, kIdNo},
        {kMbYesNoCancel + kMbDefaultButton2, {K(kKeyEnter)}, kIdNo},
        {kMbYesNoCancel + kMbDefaultButton3, {K(kKeyEnter)}, kIdCancel},
        {kMbYesNo, {K(kKeyEnter)}, kIdYes},
        {kMbYesNo + kMbDefaultButton2, {K(kKeyEnter)}, kIdNo},
        {kMbYesNo + kMbDefaultButton2, {K(kKeyLeft), K(kKeyEnter)}, kIdYes},
        {kMbYesNo, {K(kKeyTab), K(U' ')}, kIdNo},
        {kMbYesNo, {K(kKeyEscape), K(U'y')}, kIdYes},  // Esc does not answer a Yes/No box
        {kMbYesNo, {Event::KeyPress(U'n', false, false, true)}, kIdNo},
    };
    // An empty queue after the call proves that the box used all the keys of its case. With Esc
    // then y on a Yes/No box, an Esc that answered would leave y pending, to spill into the next
    // case.
    for (const Case& c : cases) {
        for (const Event& e : c.keys) backend.PushEvent(e);
        EXPECT_EQ(MsgBox("Question?", c.kind), c.expected) << "kind " << c.kind;
        EXPECT_EQ(backend.Pending(), 0u) << "kind " << c.kind;
    }
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(app.ActiveForm(), &main);
}

TEST_F(BoxTest, ShowsTextTitleAndAnswersToTheMouse) {
    // The three lookups share x and y, so "No" must come last: its cell is the one clicked. A
    // failed ASSERT_TRUE leaves only this lambda, and then no click is queued.
    backend.PushAction([&] {
        int x, y;
        ASSERT_TRUE(Find("Save all changes in this PGN file?", x, y));
        ASSERT_TRUE(Find(" Revise ", x, y));  // the title in the top border
        ASSERT_TRUE(Find("No", x, y));
        backend.PushClick(x, y);
    });
    EXPECT_EQ(MsgBox("Save all changes in this PGN file?", kMbYesNoCancel, "Revise"), kIdNo);
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].title, "Revise");
    EXPECT_EQ(backend.Boxes()[0].result, kIdNo);
}

// Boxes asked one after another from one handler (as an export asks its questions): every
// button of each answers a click, also where a new box's buttons take the place in memory of
// the buttons of the box before.
TEST_F(BoxTest, EveryButtonAnswersAClick) {
    struct Case {
        std::string text;
        int kind;
        std::string title;
        std::vector<std::pair<std::string, int>> buttons;  // caption as shown, result
    };
    const Case cases[] = {
        {"You have entered less than all required header information. Continue anyway?",
         kMbYesNo + kMbDefaultButton2, "", {{"Yes", kIdYes}, {"No", kIdNo}}},
        {"Overwrite existing file?", kMbYesNoCancel, "This will overwrite existing data!",
         {{"Yes", kIdYes}, {"No", kIdNo}, {"Cancel", kIdCancel}}},
        {"Save?", kMbOkCancel, "", {{"OK", kIdOk}, {"Cancel", kIdCancel}}},
    };
    CommandButton ask("cmdAsk", "Ask");
    main.Add(ask);
    ask.Click = [&] {
        for (const Case& c : cases)
            for (const auto& [caption, result] : c.buttons) {
                // The init-capture makes an ordinary copy of caption, because lambdas cannot
                // capture a structured binding before C++20.
                backend.PushAction([&, caption = caption] {
                    int x = 0, y = 0;
                    ASSERT_TRUE(Find(caption, x, y)) << caption;  // no caption occurs in a text
                    backend.PushClick(x, y);
                });
                EXPECT_EQ(MsgBox(c.text, c.kind, c.title), result) << c.text << " / " << caption;
            }
    };
    ask.SetFocus();
    // Enter on the focused button runs the handler, so the boxes open one after another while this
    // Dispatch call is still in progress.
    app.Dispatch(Event::KeyPress(kKeyEnter));
    // One box per button: 2 for the first case, 3 for the second and 2 for the third.
    EXPECT_EQ(backend.Boxes().size(), 7u);
    EXPECT_FALSE(backend.Starved());
}

TEST_F(BoxTest, EmptyTitleShowsTheApplicationTitle) {
    backend.PushBoxAnswer(kIdOk);
    EXPECT_EQ(MsgBox("You must select a piece!"), kIdOk);
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].title, "Annotrix");
    EXPECT_EQ(backend.Boxes()[0].text, "You must select a piece!");
}

TEST_F(BoxTest, MultiLineTextKeepsItsLinesAndLongTextScrolls) {
    backend.PushAction([&] {
        int x, y1, y2;
        ASSERT_TRUE(Find("Annotrix 0.1", x, y1));
        ASSERT_TRUE(Find("by the author", x, y2));
        // Adjacent rows show that "\r\n" counts as one line break, not two.
        EXPECT_EQ(y2, y1 + 1);
    });
    backend.PushKey(kKeyEnter);
    MsgBox("Annotrix 0.1\r\nby the author\r\ncontact", kMbOkOnly);

    std::string text;
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    backend.PushAction([&] {
        int x, y;
        EXPECT_TRUE(Find("line 1 ", x, y));
        EXPECT_FALSE(Find("line 60", x, y));
        for (int i = 0; i < 10; ++i) backend.PushKey(kKeyPageDown);
        // Queued from within the running action, behind the ten Page Down keys, so this search
        // sees the scrolled text. Enter is queued only after it, or the box could close too early.
        backend.PushAction([&] {
            int x2, y2;
            EXPECT_TRUE(Find("line 60", x2, y2));
            backend.PushKey(kKeyEnter);
        });
    });
    EXPECT_EQ(MsgBox(text, kMbOkOnly), kIdOk);
    EXPECT_FALSE(backend.Starved());
}

TEST_F(BoxTest, BoxWithoutAnAnswerDoesNotHang) {
    // With nothing queued the box falls back on its default button, here the second, No. This call
    // has to come first: it brings the program to its end, which the two calls below rely on.
    EXPECT_EQ(MsgBox("Do you want to analyze this position?", kMbYesNo + kMbDefaultButton2),
              kIdNo);
    EXPECT_TRUE(backend.Starved());
    // Once the program is ending, boxes answer at once.
    EXPECT_EQ(MsgBox("Save?", kMbYesNoCancel), kIdCancel);
    EXPECT_EQ(InputBox("Export to:"), "");
}

TEST_F(BoxTest, InputBoxReturnsTypedTextOrEmptyWhenCancelled) {
    backend.PushText("Q");
    backend.PushKey(kKeyEnter);
    EXPECT_EQ(InputBox("Promote Pawn to: Q, R, B or N:"), "Q");

    backend.PushKey(kKeyEnter);
    EXPECT_EQ(InputBox("Position", "Position Selection Options", "0"), "0");

    backend.PushText("999");  // the proposed text is selected: typing replaces it
    backend.PushKey(kKeyEnter);
    EXPECT_EQ(InputBox("Position", "Position Selection Options", "0"), "999");

    backend.PushText("abc");
    backend.PushKey(kKeyEscape);
    // Cancelling gives back neither the typed "abc" nor the proposed "game.txt".
    EXPECT_EQ(InputBox("Export to:", "", "game.txt"), "");

    backend.PushAction([&] {
        int x, y;
        ASSERT_TRUE(Find("Cancel", x, y));
        backend.PushClick(x, y);
    });
    EXPECT_EQ(InputBox("Export to:", "", "game.txt"), "");

    backend.PushInputAnswer("out.txt");
    EXPECT_EQ(InputBox("Export to:"), "out.txt");
    // The boxes are recorded in the order asked: 0 is the promotion, 1 and 2 the positions, 3 and
    // 4 the cancelled exports, and 5 the one answered by PushInputAnswer, which is recorded
    // without any typing. Box 3 was given an empty title and so shows the application's.
    ASSERT_EQ(backend.Boxes().size(), 6u);
    EXPECT_TRUE(backend.Boxes()[5].input);
    EXPECT_EQ(backend.Boxes()[1].title, "Position Selection Options");
    EXPECT_EQ(backend.Boxes()[3].title, "Annotrix");
    EXPECT_FALSE(backend.Starved());
}

}  // namespace
}  // namespace forms
