// Forms and the event loop: Load once, modeless and modal Show, nested modal forms, DoEvents,
// and the headless script running dry without hanging.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/headless_backend.h"
#include "forms/label.h"
#include "forms/message_box.h"

namespace forms {
namespace {

struct FormLoopTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
};

TEST_F(FormLoopTest, LoadFiresOnceOnFirstShowOrReferenceAndAgainAfterUnload) {
    Form f("frmTest", "Test");
    int loads = 0;
    f.Load = [&] { ++loads; };
    f.EnsureLoaded();
    f.Show();
    f.Hide();
    f.Show();
    EXPECT_EQ(loads, 1);
    f.Unload();
    EXPECT_FALSE(f.Visible());
    f.Show();
    EXPECT_EQ(loads, 2);
}

TEST_F(FormLoopTest, FullScreenFormShowsItsControlsBelowRowZero) {
    Form f("frmMain", "Annotrix");
    Label lbl("lblMsg", "Hello");
    lbl.SetGeometry(0, 2, 1, 10);
    f.Add(lbl);
    f.Show();
    app.Render();
    EXPECT_EQ(backend.Row(1).substr(0, 7), "  Hello");
    EXPECT_NE(backend.Row(0).find("Annotrix"), std::string::npos);
}

TEST_F(FormLoopTest, WindowFormPutsChildrenInsideItsBorder) {
    Form f("frmDlg", "Dialog");
    f.SetGeometry(2, 10, 6, 30);
    Label lbl("lblA", "X");
    lbl.SetGeometry(0, 0, 1, 1);
    f.Add(lbl);
    f.Show();
    app.Render();
    EXPECT_EQ(backend.CellAt(11, 3).ch, U'X');
    EXPECT_EQ(backend.CellAt(10, 2).ch, U'╔');
    EXPECT_NE(backend.Row(2).find("Dialog"), std::string::npos);
    EXPECT_EQ(lbl.ScreenRect(), (Rect{11, 3, 1, 1}));
}

// A handler that shows a modal form continues after the form is hidden; modal forms nest.
TEST_F(FormLoopTest, NestedModalFormsReturnToTheHandlerThatShowedThem) {
    Form main("frmMain", "Main"), outer("frmOuter", "Outer"), inner("frmInner", "Inner");
    outer.SetGeometry(3, 5, 10, 40);
    inner.SetGeometry(5, 10, 8, 30);
    CommandButton open("cmdOpen", "Open"), closeOuter("cmdCloseOuter", "Close"),
        closeInner("cmdCloseInner", "Close");
    open.SetGeometry(0, 0, 1, 10);
    closeOuter.SetGeometry(2, 0, 1, 10);
    closeInner.SetGeometry(0, 0, 1, 10);
    main.Add(open);
    outer.Add(closeOuter);
    inner.Add(closeInner);
    std::vector<std::string> log;
    open.Click = [&] {
        log.push_back("outer shown");
        outer.ShowModal();
        log.push_back("outer returned");
        main.Hide();
    };
    outer.Load = [&] {
        closeOuter.Click = [&] {
            log.push_back("inner shown");
            inner.ShowModal();
            log.push_back("inner returned");
            outer.Hide();
        };
    };
    closeInner.Click = [&] { inner.Hide(); };

    main.Show();
    backend.PushClickOn(open);
    backend.PushAction([&] { EXPECT_EQ(app.ActiveForm(), &outer); });
    backend.PushClickOn(closeOuter);
    backend.PushAction([&] {
        EXPECT_EQ(app.ActiveForm(), &inner);
        EXPECT_TRUE(outer.Visible());
    });
    backend.PushClickOn(closeInner);
    app.Run();
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(log, (std::vector<std::string>{"outer shown", "inner shown", "inner returned",
                                             "outer returned"}));
}

TEST_F(FormLoopTest, ModalFormEndsWhenTheScriptRunsDry) {
    Form dlg("frmDlg", "Dialog");
    dlg.SetGeometry(5, 5, 6, 20);
    dlg.ShowModal();
    EXPECT_TRUE(backend.Starved());
    EXPECT_TRUE(app.Quitting());
}

TEST_F(FormLoopTest, DoEventsRunsPendingEventsWithoutWaiting) {
    Form f("frmMain", "Main");
    CommandButton b("cmdGo", "Go");
    b.SetGeometry(0, 0, 1, 6);
    f.Add(b);
    int clicks = 0;
    b.Click = [&] { ++clicks; };
    f.Show();
    backend.PushClickOn(b);
    backend.PushClickOn(b);
    app.DoEvents();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(backend.Starved());
    app.DoEvents();  // nothing pending: returns at once
    EXPECT_EQ(clicks, 2);
}

TEST_F(FormLoopTest, MousePointerAndBellReachTheBackend) {
    app.SetMousePointer(10);
    EXPECT_EQ(app.MousePointer(), 10);
    EXPECT_EQ(backend.Pointer(), PointerShape::UpArrow);
    app.SetMousePointer(0);
    EXPECT_EQ(backend.Pointer(), PointerShape::Default);
    app.Bell();
    EXPECT_EQ(backend.Bells(), 1);
}

TEST_F(FormLoopTest, UnchangedScreenPresentsNoChangedCells) {
    Form f("frmMain", "Main");
    Label lbl("lblA", "abc");
    lbl.SetGeometry(0, 0, 1, 5);
    f.Add(lbl);
    f.Show();
    app.Render();
    app.Render();
    EXPECT_EQ(backend.LastChangedCells(), 0);
    lbl.SetCaption("abd");
    app.Render();
    EXPECT_EQ(backend.LastChangedCells(), 1);
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

// A display that is idle a few times (each wait times out) and then asks the program to end;
// it records how long each wait was allowed to be.
struct IdleBackend : HeadlessBackend {
    int idleWaits = 3;
    std::vector<int> timeouts;
    Event NextEvent(int timeoutMs) override {
        timeouts.push_back(timeoutMs);
        if (idleWaits-- > 0) return Event{};
        return HeadlessBackend::NextEvent(-1);
    }
};

TEST(PollHook, RunsAfterEveryWaitWhileSetAndNeverWhenNot) {
    IdleBackend backend;
    Application app{backend};
    Form f("frmTest", "Test");
    f.Show();
    int polls = 0;
    app.Poll = [&] {
        if (++polls == 2) throw std::runtime_error("poll failed");
    };
    app.PollIntervalMs = 100;
    backend.PushBoxAnswer(kIdOk);  // the failure's message box
    app.Run();
    // Three idle waits of at most 100 ms, each followed by the poll; the one that threw was
    // reported and the loop went on.
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(backend.timeouts.front(), 100);
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text, "poll failed");

    // Without an interval the loop waits without limit and never polls.
    IdleBackend quiet;
    quiet.idleWaits = 0;
    Application other{quiet};
    f.Show();
    other.Poll = [&] { ++polls; };
    other.Run();
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(quiet.timeouts, std::vector<int>{-1});
}

}  // namespace
}  // namespace forms
