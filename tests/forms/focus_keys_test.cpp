// Focus and keys: Tab order by TabIndex, mouse focus, Default and Cancel buttons, access
// keys, and SetFocus on a form that is still loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/headless_backend.h"
#include "forms/label.h"
#include "forms/option_button.h"

namespace forms {
namespace {

// A dialog: Name label + OK/Cancel/Help buttons, and a frame with two check boxes.
struct FocusTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form dlg{"frmDlg", "Dialog"};
    Label lblName{"lblName", "&Name"};
    CommandButton cmdOK{"cmdOK", "OK"}, cmdCancel{"cmdCancel", "Cancel"}, cmdHelp{"cmdHelp", "&Help"};
    Frame fraOpts{"fraOpts", "&Options"};
    CheckBox chkA{"chkA", "Alpha"}, chkB{"chkB", "&Beta"};
    std::vector<std::string> log;

    FocusTest() {
        dlg.SetGeometry(2, 5, 16, 50);
        lblName.SetGeometry(0, 0, 1, 6);
        cmdOK.SetGeometry(1, 0, 2, 10);
        cmdCancel.SetGeometry(4, 0, 2, 10);
        cmdHelp.SetGeometry(7, 0, 2, 10);
        fraOpts.SetGeometry(0, 20, 5, 20);
        chkA.SetGeometry(0, 0, 1, 10);
        chkB.SetGeometry(1, 0, 1, 10);
        for (Control* c : std::vector<Control*>{&lblName, &cmdOK, &cmdCancel, &cmdHelp, &fraOpts})
            dlg.Add(*c);
        fraOpts.Add(chkA);
        fraOpts.Add(chkB);
        for (CommandButton* b : {&cmdOK, &cmdCancel, &cmdHelp})
            b->Click = [this, b] { log.push_back(b->Name()); };
        cmdOK.SetDefault(true);
        cmdCancel.SetCancel(true);
    }
    std::string Focused() const {
        Control* c = dlg.ActiveControl();
        return c ? c->Name() : "none";
    }
};

TEST_F(FocusTest, TabAndShiftTabFollowTabIndexAndSkipHiddenAndDisabled) {
    // Order by TabIndex: Help, OK, frame (its boxes), Cancel.
    cmdHelp.SetTabIndex(0);
    cmdOK.SetTabIndex(1);
    fraOpts.SetTabIndex(2);
    cmdCancel.SetTabIndex(3);
    dlg.Show();
    EXPECT_EQ(Focused(), "cmdHelp");
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        app.Dispatch(Event::KeyPress(kKeyTab));
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"cmdOK", "chkA", "chkB", "cmdCancel", "cmdHelp"}));
    app.Dispatch(Event::KeyPress(kKeyTab, /*shift=*/true));
    EXPECT_EQ(Focused(), "cmdCancel");

    chkA.SetEnabled(false);
    chkB.SetVisible(false);
    cmdOK.SetTabStop(false);
    app.Dispatch(Event::KeyPress(kKeyTab));  // Cancel -> Help
    app.Dispatch(Event::KeyPress(kKeyTab));  // OK, frame skipped -> Cancel
    EXPECT_EQ(Focused(), "cmdCancel");
}

TEST_F(FocusTest, EnterPressesDefaultEscPressesCancelFocusedButtonTakesEnter) {
    dlg.Show();
    chkA.SetFocus();
    app.Dispatch(Event::KeyPress(kKeyEnter));
    app.Dispatch(Event::KeyPress(kKeyEscape));
    cmdHelp.SetFocus();
    app.Dispatch(Event::KeyPress(kKeyEnter));  // the focused button, not the Default
    cmdOK.SetEnabled(false);
    chkA.SetFocus();
    app.Dispatch(Event::KeyPress(kKeyEnter));  // a disabled Default does nothing
    EXPECT_EQ(log, (std::vector<std::string>{"cmdOK", "cmdCancel", "cmdHelp"}));
}

// The form's key preview sees a key before the focused control; a key it leaves goes on.
TEST_F(FocusTest, KeyPreviewTakesKeysBeforeTheFocusedControl) {
    std::vector<char32_t> previewed;
    dlg.KeyPreview = [&](const Event& e) {
        previewed.push_back(e.key);
        return e.key == kKeyDown;
    };
    dlg.Show();
    chkA.SetFocus();
    app.Dispatch(Event::KeyPress(kKeyDown));
    app.Dispatch(Event::KeyPress(U' '));  // left to the check box
    app.Dispatch(Event::KeyPress(kKeyEnter));  // left to the Default button
    EXPECT_EQ(previewed, (std::vector<char32_t>{kKeyDown, U' ', kKeyEnter}));
    EXPECT_EQ(chkA.Value(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"cmdOK"});
}

TEST_F(FocusTest, AccessKeysPressButtonsToggleBoxesAndLabelsPassFocusOn) {
    dlg.Show();
    app.Dispatch(Event::KeyPress(U'h', false, false, true));
    EXPECT_EQ(log, (std::vector<std::string>{"cmdHelp"}));
    app.Dispatch(Event::KeyPress(U'b', false, false, true));
    EXPECT_EQ(chkB.Value(), 1);
    EXPECT_EQ(Focused(), "chkB");
    app.Dispatch(Event::KeyPress(U'n', false, false, true));  // label: next in tab order
    EXPECT_EQ(Focused(), "cmdOK");
    app.Dispatch(Event::KeyPress(U'o', false, false, true));  // frame: its first control
    EXPECT_EQ(Focused(), "chkA");
}

TEST_F(FocusTest, ClickGivesFocusAndRaisesMouseDownInControlCells) {
    int button = 0, shift = -1, x = -1, y = -1;
    chkB.MouseDown = [&](int b, int s, int mx, int my) {
        button = b;
        shift = s;
        x = mx;
        y = my;
    };
    dlg.Show();
    Rect r = chkB.ScreenRect();
    Event press = Event::Mouse(MouseAction::Press, r.x + 3, r.y, kLeftButton);
    press.ctrl = true;
    app.Dispatch(press);
    EXPECT_EQ(Focused(), "chkB");
    EXPECT_EQ(chkB.Value(), 1);
    EXPECT_EQ(button, kLeftButton);
    EXPECT_EQ(shift, kCtrlMask);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 0);
    // A click on a disabled control does nothing.
    chkA.SetEnabled(false);
    backend.PushClickOn(chkA);
    app.DoEvents();
    EXPECT_EQ(chkA.Value(), 0);
    EXPECT_EQ(Focused(), "chkB");
}

// SetFocus inside Load (the form is not shown yet) is accepted and holds once it is shown;
// its GotFocus runs then.
TEST_F(FocusTest, SetFocusWhileLoadingTakesEffectWhenShown) {
    int got = 0;
    chkB.GotFocus = [&] { ++got; };
    dlg.Load = [&] {
        chkB.SetFocus();
        EXPECT_EQ(got, 0);
    };
    dlg.Show();
    EXPECT_EQ(Focused(), "chkB");
    EXPECT_EQ(got, 1);
}

TEST_F(FocusTest, FocusLeavesAControlThatIsHidden) {
    dlg.Show();
    cmdCancel.SetFocus();
    cmdCancel.SetVisible(false);
    app.Dispatch(Event::KeyPress(U'x'));  // any key repairs the focus first
    EXPECT_EQ(Focused(), "cmdHelp");
}

TEST_F(FocusTest, FocusedButtonIsMarkedOnScreen) {
    dlg.Show();
    cmdHelp.SetFocus();
    app.Render();
    Rect r = cmdHelp.ScreenRect();
    std::string row = backend.Row(r.y);
    EXPECT_NE(row.find("►Help◄"), std::string::npos) << row;
    EXPECT_EQ(backend.CursorY(), r.y);

    // A caption that begins or ends with an arrow is bracketed instead.
    for (const char* caption : {"◄Def.", "Next►"}) {
        cmdHelp.SetCaption(caption);
        app.Render();
        row = backend.Row(r.y);
        EXPECT_NE(row.find(std::string("[") + caption + "]"), std::string::npos) << row;
        EXPECT_EQ(row.find("►◄"), std::string::npos) << row;
        EXPECT_EQ(row.find("►►"), std::string::npos) << row;
    }
}

}  // namespace
}  // namespace forms
