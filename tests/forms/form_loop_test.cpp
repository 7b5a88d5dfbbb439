// Forms and the event loop: Load once, modeless and modal Show, nested modal forms, DoEvents,
// and the headless script running dry without hanging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/headless_backend.h"
#include "forms/label.h"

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
