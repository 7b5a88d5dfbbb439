// Menus: opening by F10, Alt+initial and the mouse; moving, choosing and closing; shortcuts,
// including those of hidden items; submenus; what the bar and drop-downs show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/headless_backend.h"
#include "forms/menu.h"
#include "forms/text_box.h"

namespace forms {
namespace {

struct MenuTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form main{"frmMain", "Annotrix"};
    MenuItem mnuFile{"mnuFile", "&File"}, mnuEdit{"mnuEdit", "&Edit"}, mnuView{"mnuView", "&View"},
        mnuExit{"mnuExit", "E&xit"};
    MenuItem mnuFNew{"mnuFNew", "&New Game\tCtrl+N"}, mnuFOpen{"mnuFOpen", "&Open PGN File\tCtrl+O"},
        mnuFSep1{"mnuFSep1", "-"}, mnuFExit{"mnuFExit", "E&xit\tCtrl+X"};
    MenuItem mnuEColors{"mnuEColors", "&Colors\tCtrl+C"}, mnuEAnalyze{"mnuEAnalyze", "&Analyze PGN Game\tF4"},
        mnuEResume{"mnuEResume", "&Resume PGN Game\tCtrl+F4"};
    MenuItem mnuVPieces{"mnuVPieces", "&Pieces"}, mnuVText{"mnuVText", "View &Text Pieces"},
        mnuVFigures{"mnuVFigures", "&View Figurine Pieces\tCtrl+V"};
    std::vector<std::string> clicks;

    MenuTest() {
        for (MenuItem* m : {&mnuFile, &mnuEdit, &mnuView, &mnuExit}) main.AddMenu(*m);
        for (MenuItem* m : {&mnuFNew, &mnuFOpen, &mnuFSep1, &mnuFExit}) mnuFile.Add(*m);
        for (MenuItem* m : {&mnuEColors, &mnuEAnalyze, &mnuEResume}) mnuEdit.Add(*m);
        mnuView.Add(mnuVPieces);
        mnuVPieces.Add(mnuVText);
        mnuVPieces.Add(mnuVFigures);
        for (MenuItem* m : {&mnuExit, &mnuFNew, &mnuFOpen, &mnuFExit, &mnuEColors, &mnuEAnalyze,
                            &mnuEResume, &mnuVText, &mnuVFigures})
            m->Click = [this, m] { clicks.push_back(m->Name()); };
        main.Show();
    }
    void Key(char32_t k, bool shift = false, bool ctrl = false, bool alt = false) {
        app.Dispatch(Event::KeyPress(k, shift, ctrl, alt));
    }
    void Click(int x, int y) {
        app.Dispatch(Event::Mouse(MouseAction::Press, x, y));
        app.Dispatch(Event::Mouse(MouseAction::Release, x, y));
    }
    std::string Row(int y) {
        app.Render();
        return backend.Row(y);
    }
};

TEST_F(MenuTest, BarShowsMenusAndCaptionWithAccessLetters) {
    std::string bar = Row(0);
    EXPECT_EQ(bar.substr(0, 26), "  File  Edit  View  Exit  ");
    EXPECT_NE(bar.find("Annotrix"), std::string::npos);
    EXPECT_EQ(backend.CellAt(2, 0).fg, 4);  // the access letter F stands out
    EXPECT_EQ(backend.CellAt(3, 0).fg, 0);
}

TEST_F(MenuTest, F10OpensArrowsMoveEnterChoosesEscCloses) {
    Key(kKeyF1 + 9);
    EXPECT_TRUE(app.Menus().IsOpen());
    EXPECT_NE(Row(2).find("New Game"), std::string::npos);
    EXPECT_NE(Row(2).find("Ctrl+N"), std::string::npos);
    Key(kKeyDown);                  // Open PGN File
    Key(kKeyDown);                  // the separator is skipped: Exit
    Key(kKeyEnter);
    EXPECT_FALSE(app.Menus().IsOpen());
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuFExit"}));

    Key(kKeyF1 + 9);
    Key(kKeyRight);                 // Edit menu
    EXPECT_NE(Row(2).find("Colors"), std::string::npos);
    Key(kKeyEscape);
    EXPECT_FALSE(app.Menus().IsOpen());
    EXPECT_EQ(Row(2).find("Colors"), std::string::npos);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(MenuTest, AltInitialOpensMenuAndLetterChoosesItem) {
    Key(U'e', false, false, true);
    EXPECT_TRUE(app.Menus().IsOpen());
    Key(U'c');
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuEColors"}));
    // Alt+X is the bar's own command: it runs at once.
    Key(U'x', false, false, true);
    EXPECT_EQ(clicks.back(), "mnuExit");
    EXPECT_FALSE(app.Menus().IsOpen());
}

TEST_F(MenuTest, DisabledItemsShowDimmedAndCannotBeChosen) {
    mnuEAnalyze.SetEnabled(false);
    Key(U'e', false, false, true);
    std::string row = Row(3);
    std::size_t at = row.find("Analyze");
    ASSERT_NE(at, std::string::npos) << row;
    int cell = static_cast<int>(std::count_if(row.begin(), row.begin() + static_cast<long>(at),
                                              [](char c) { return (c & 0xC0) != 0x80; }));
    EXPECT_EQ(backend.CellAt(cell, 3).fg, 8);
    // The access letter is drawn in the item's own dim colour.
    EXPECT_EQ(backend.CellAt(cell, 3).fg, backend.CellAt(cell + 1, 3).fg);
    Key(U'a');            // the disabled item's letter does nothing
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(app.Menus().IsOpen());
    Key(kKeyF1 + 3);      // its shortcut does nothing either
    EXPECT_TRUE(clicks.empty());
    Click(cell, 3);       // nor does a click on it
    EXPECT_TRUE(clicks.empty());
    Key(kKeyDown);        // the highlight passes over Analyze to Resume
    Key(kKeyEnter);
    EXPECT_EQ(clicks, std::vector<std::string>{"mnuEResume"});
}

TEST_F(MenuTest, TheHighlightNeverRestsOnADisabledItem) {
    mnuEColors.SetEnabled(false);
    mnuEResume.SetEnabled(false);
    Key(U'e', false, false, true);  // opens on the first enabled item, Analyze
    Key(kKeyEnter);
    Key(U'e', false, false, true);
    Key(kKeyUp);                    // wraps past Resume and Colors back to Analyze
    Key(kKeyEnter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuEAnalyze", "mnuEAnalyze"}));
}

TEST_F(MenuTest, ShortcutsFireWhileEnabledEvenWhenHidden) {
    mnuEResume.SetVisible(false);
    mnuEdit.SetVisible(false);
    Key(kKeyF1 + 3, false, true);  // Ctrl+F4: hidden item in a hidden menu
    Key(kKeyF1 + 3);               // F4
    Key(U'n', false, true);
    Key(U'n');                     // a plain letter is no shortcut
    mnuFNew.SetEnabled(false);
    Key(U'n', false, true);
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuEResume", "mnuEAnalyze", "mnuFNew"}));
    EXPECT_EQ(Row(0).find("Edit"), std::string::npos);
}

// Ctrl+X, Ctrl+C and Ctrl+V are menu shortcuts even while a text box has the focus.
TEST_F(MenuTest, CtrlXCVReachTheMenuFromATextBox) {
    TextBox txt("txtMoves", true);
    txt.SetGeometry(5, 0, 5, 40);
    main.Add(txt);
    txt.SetFocus();
    txt.SetText("1. e4");
    Key(U'x', false, true);
    Key(U'c', false, true);
    Key(U'v', false, true);
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuFExit", "mnuEColors", "mnuVFigures"}));
    EXPECT_EQ(txt.Text(), "1. e4");
}

TEST_F(MenuTest, MouseOpensBarMenusAndChoosesItems) {
    Click(3, 0);  // "File"
    EXPECT_TRUE(app.Menus().IsOpen());
    std::string row = Row(3);
    std::size_t open = row.find("Open PGN File");
    ASSERT_NE(open, std::string::npos);
    Click(5, 3);  // the Open item's row
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuFOpen"}));
    EXPECT_FALSE(app.Menus().IsOpen());

    Click(3, 0);
    Click(3, 0);  // a second click on the open menu closes it
    EXPECT_FALSE(app.Menus().IsOpen());
    Click(3, 0);
    Click(60, 20);  // a click elsewhere closes it and does nothing else
    EXPECT_FALSE(app.Menus().IsOpen());
    Click(21, 0);  // "Exit" on the bar
    EXPECT_EQ(clicks.back(), "mnuExit");
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(MenuTest, SubmenuOpensToTheSideAndShowsCheckMarks) {
    mnuVText.SetChecked(true);
    Key(U'v', false, false, true);
    Key(kKeyEnter);  // Pieces ►
    std::string row = Row(3);
    EXPECT_NE(row.find("√"), std::string::npos) << row;
    EXPECT_NE(row.find("View Text Pieces"), std::string::npos) << row;
    Key(kKeyDown);
    Key(kKeyEnter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuVFigures"}));
    // Esc closes one level at a time.
    Key(U'v', false, false, true);
    Key(kKeyRight);
    Key(kKeyEscape);
    EXPECT_TRUE(app.Menus().IsOpen());
    EXPECT_EQ(Row(3).find("View Text Pieces"), std::string::npos);
    Key(kKeyEscape);
    EXPECT_FALSE(app.Menus().IsOpen());
}

TEST_F(MenuTest, ShortcutTextParsing) {
    struct Case {
        const char* text;
        bool valid;
        char32_t key;
        bool ctrl, shift;
    };
    const Case cases[] = {
        {"Ctrl+N", true, U'n', true, false},       {"F4", true, kKeyF1 + 3, false, false},
        {"Ctrl+F4", true, kKeyF1 + 3, true, false}, {"Shift+F3", true, kKeyF1 + 2, false, true},
        {"N", false, 0, false, false},             {"", false, 0, false, false},
        {"Hyper+Q", false, 0, false, false},       {"F13", false, 0, false, false},
    };
    for (const Case& c : cases) {
        std::optional<Shortcut> s = ParseShortcut(c.text);
        ASSERT_EQ(s.has_value(), c.valid) << c.text;
        if (!s) continue;
        EXPECT_EQ(s->key, c.key) << c.text;
        EXPECT_EQ(s->ctrl, c.ctrl) << c.text;
        EXPECT_EQ(s->shift, c.shift) << c.text;
    }
}

// The modal dialog on top owns the keys: the main form's shortcuts wait.
TEST_F(MenuTest, ShortcutsBelongToTheActiveForm) {
    Form dlg("frmDlg", "Dialog");
    dlg.SetGeometry(5, 10, 8, 30);
    backend.PushKey(U'n', false, true);
    backend.PushAction([&] { dlg.Hide(); });
    dlg.ShowModal();
    EXPECT_TRUE(clicks.empty());
    Key(U'n', false, true);
    EXPECT_EQ(clicks, (std::vector<std::string>{"mnuFNew"}));
}

}  // namespace
}  // namespace forms
