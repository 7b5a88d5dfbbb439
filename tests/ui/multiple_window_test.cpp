// The Multiple window on a headless backend: its layout, the criteria read from what was
// clicked and typed, Done and Cancel as the Export window's "Multiple" box sees them, and the
// contents kept from one showing to the next.
#include "ui/multiple_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "forms/application.h"
#include "forms/headless_backend.h"
#include "tests/ui/layout_check.h"
#include "ui/export_window.h"

namespace ui {
namespace {

using testing::ControlPlace;
using testing::ExpectPlaces;

// Members are declared in dependency order: app takes backend, session takes state, exportWindow
// takes session and exportFiles, and w takes exportWindow. Each reference is therefore bound to an
// object that already exists, and destruction runs the other way round. GoogleTest builds a new
// fixture for every test, so ticks and text carry over only between showings within one test.
struct MultipleWindowTest : ::testing::Test {
    forms::HeadlessBackend backend;
    forms::Application app{backend};
    core::AppState state;
    core::Session session{state};
    std::vector<std::string> exportFiles;
    ExportWindow exportWindow{session, exportFiles};
    MultipleWindow w{exportWindow};

    forms::Control& C(const char* name) {
        forms::Control* c = w.Multiple.Find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // The control is looked up at once, but the click only joins the script; it takes effect when
    // Open() runs the window.
    void Click(const char* name) { backend.PushClickOn(C(name)); }
    // The click comes first so that the box has the focus when the queued text arrives.
    void Type(const char* box, const std::string& text) {
        Click(box);
        backend.PushText(text);
    }
    // Queues f between the clicks and keys around it, so it sees the window as the input before it
    // left it. A lambda that captures by reference needs its locals alive until Open() returns.
    void Check(std::function<void()> f) { backend.PushAction(std::move(f)); }
    // Shows the window; the script queued so far runs inside it and must close it.
    void Open() {
        // Blocks until the window closes, so each script has to end with Done, Cancel or Esc.
        w.ShowModal();
        EXPECT_FALSE(backend.Starved()) << "the script ran dry with the window open";
        EXPECT_FALSE(w.Multiple.Visible());
    }
};

TEST_F(MultipleWindowTest, LayoutAndCaptions) {
    // Each row holds name, container, top, left, height, width and caption, with the position
    // counted from the container. For example, opt10 is at 1, 3 inside picResult, which is at 7,
    // 39 in the window, so it lands on window row 8, column 42.
    const ControlPlace places[] = {
        {"picPlayer", "Multiple", 0, 0, 6, 46, ""},
        {"chkPlayer", "picPlayer", 0, 1, 1, 11, "Player:"},
        {"txtPlayer", "picPlayer", 0, 13, 1, 31, ""},
        {"PicPlayerColor", "picPlayer", 1, 3, 3, 15, ""},
        {"optAnyColor", "PicPlayerColor", 0, 0, 1, 14, "Any Color"},
        {"optWhite", "PicPlayerColor", 1, 0, 1, 14, "White Only"},
        {"optBlack", "PicPlayerColor", 2, 0, 1, 14, "Black Only"},
        {"picPlayerResult", "picPlayer", 1, 23, 4, 21, ""},
        {"optAnyResult", "picPlayerResult", 0, 0, 1, 16, "Any Result"},
        {"optWinsOnly", "picPlayerResult", 1, 0, 1, 16, "Wins Only"},
        {"optLossesOnly", "picPlayerResult", 2, 0, 1, 16, "Losses Only"},
        {"optDrawsOnly", "picPlayerResult", 3, 0, 1, 21, "Draws/Unfinished"},
        {"lblOpponent", "picPlayer", 5, 3, 1, 9, "Opponent:"},
        {"txtOpponent", "picPlayer", 5, 13, 1, 31, ""},
        {"cmdDone", "Multiple", 0, 50, 3, 10, "&Done"},
        {"cmdCancel", "Multiple", 3, 50, 3, 10, "&Cancel"},
        {"lblRange", "Multiple", 7, 14, 1, 19, ">=          <="},
        {"picResult", "Multiple", 7, 39, 7, 19, ""},
        {"chkResult", "picResult", 0, 1, 1, 11, "Result:"},
        {"opt10", "picResult", 1, 3, 1, 14, "1-0"},
        {"opt01", "picResult", 2, 3, 1, 14, "0-1"},
        {"opt12", "picResult", 3, 3, 1, 14, "1/2-1/2"},
        {"optNoResult", "picResult", 4, 3, 1, 14, "*"},
        {"optDecisive", "picResult", 5, 3, 1, 14, "1-0 or 0-1"},
        {"optDraw", "picResult", 6, 3, 1, 14, "1/2 or *"},
        {"picECO", "Multiple", 8, 0, 1, 36, ""},
        {"chkECO", "picECO", 0, 0, 1, 11, "ECO:"},
        {"txtECOLow", "picECO", 0, 12, 1, 11, ""},
        {"txtECOHigh", "picECO", 0, 24, 1, 11, ""},
        {"picDate", "Multiple", 9, 0, 1, 36, ""},
        {"chkDate", "picDate", 0, 0, 1, 11, "Date:"},
        {"txtDateLow", "picDate", 0, 12, 1, 11, ""},
        {"txtDateHigh", "picDate", 0, 24, 1, 11, ""},
        {"picWhELO", "Multiple", 10, 0, 1, 36, ""},
        {"chkWhELO", "picWhELO", 0, 0, 1, 11, "WhELO:"},
        {"txtWhELOLow", "picWhELO", 0, 12, 1, 11, ""},
        {"txtWhELOHigh", "picWhELO", 0, 24, 1, 11, ""},
        {"picBlELO", "Multiple", 11, 0, 1, 36, ""},
        {"chkBlELO", "picBlELO", 0, 0, 1, 11, "BlELO:"},
        {"txtBlELOLow", "picBlELO", 0, 12, 1, 11, ""},
        {"txtBlELOHigh", "picBlELO", 0, 24, 1, 11, ""},
        {"picPly", "Multiple", 12, 0, 1, 36, ""},
        {"chkPly", "picPly", 0, 0, 1, 11, "Ply:"},
        {"txtPlyLow", "picPly", 0, 12, 1, 11, ""},
        {"txtPlyHigh", "picPly", 0, 24, 1, 11, ""},
        {"chkCurrentPos", "Multiple", 13, 0, 1, 22, "Current Position"},
        {"chkMoves", "Multiple", 14, 0, 1, 17, "Move(s)/Text:"},
        {"txtMoves", "Multiple", 14, 17, 1, 41, ""},
    };
    // Queued rather than run directly, because the screen row read at the end shows the caption
    // only while the window is up.
    Check([&] {
        EXPECT_EQ(w.Multiple.Caption(), "Selection Criteria");
        EXPECT_EQ(w.Multiple.Top(), 3);
        EXPECT_EQ(w.Multiple.Left(), 8);
        EXPECT_EQ(w.Multiple.Height(), 17);
        EXPECT_EQ(w.Multiple.Width(), 63);
        ExpectPlaces(w.Multiple, places);
        // Created with every criterion off and the first option of each frame chosen.
        const exporting::CriteriaDialogState s = w.DialogState();
        EXPECT_FALSE(s.chkResult || s.chkPlayer || s.chkECO || s.chkDate || s.chkWhELO ||
                     s.chkBlELO || s.chkPly || s.chkCurrentPos || s.chkMoves);
        // Options are numbered from 1 in each frame; 0 is kept for a frame with none chosen.
        EXPECT_EQ(s.resultOption, 1);
        EXPECT_EQ(s.colourOption, 1);
        EXPECT_EQ(s.playerResultOption, 1);
        // The caption is drawn on the window's top row, which is screen row 3 because Top() is 3.
        EXPECT_NE(backend.Row(3).find("Selection Criteria"), std::string::npos) << backend.Row(3);
    });
    backend.PushKey(forms::kKeyEscape);
    Open();
}

TEST_F(MultipleWindowTest, WhatIsClickedAndTypedIsReadAsTheCriteria) {
    Click("chkPlayer");
    // Typed in lower case to show that names are read in capitals: "morr" becomes "MORR". The ECO
    // bounds below keep their case.
    Type("txtPlayer", "morr");
    // The colour, player result and game result options sit in separate frames, so choosing one
    // here leaves the choice in the other two alone.
    Click("optBlack");
    Click("optDrawsOnly");
    Type("txtOpponent", "kasp");
    Click("chkResult");
    Click("optDraw");
    Click("chkECO");
    Type("txtECOLow", "B20");
    Type("txtECOHigh", "b99");
    Click("chkDate");
    // Only the upper date is filled in; the blank lower box has to come back as an empty string.
    Type("txtDateHigh", "1999.99.99");
    Click("chkWhELO");
    // A tie goes to the even number, so 2500.5 gives 2500 and not 2501.
    Type("txtWhELOLow", "2500.5");
    Click("chkBlELO");
    Type("txtBlELOHigh", "99999999999");
    Click("chkPly");
    // Text that is no number is read as 0.
    Type("txtPlyLow", "x");
    Type("txtPlyHigh", "41");
    Click("chkCurrentPos");
    Click("chkMoves");
    Type("txtMoves", "Nf3 Nc6");
    Click("cmdDone");
    Open();

    position::PositionBuffers buffers;
    // Gives buffer 1 a real position, so the comparisons at the end show that it was copied to the
    // criteria and to buffer 3.
    position::WriteInitialPosition(buffers[1]);
    exporting::SelectionCriteria c;
    // The window is already closed here; its controls still hold what was entered, and
    // DialogState() reads them.
    exporting::ReadCriteria(w.DialogState(), buffers, c);
    EXPECT_TRUE(c.PlayerOn);
    EXPECT_EQ(c.PlayerName, "MORR");
    EXPECT_EQ(c.Colour, exporting::PlayerColour::BlackOnly);
    EXPECT_EQ(c.PlayerOutcome, exporting::PlayerResult::DrawsOrUnfinished);
    EXPECT_EQ(c.OpponentName, "KASP");
    EXPECT_TRUE(c.ResultOn);
    EXPECT_EQ(c.Result, exporting::ResultChoice::DrawOrNone);
    EXPECT_TRUE(c.EcoOn);
    EXPECT_EQ(c.EcoLow, "B20");
    EXPECT_EQ(c.EcoHigh, "b99");  // as typed
    EXPECT_TRUE(c.DateOn);
    EXPECT_EQ(c.DateLow, "");
    EXPECT_EQ(c.DateHigh, "1999.99.99");
    EXPECT_TRUE(c.WhiteEloOn);
    EXPECT_EQ(c.WhiteEloLow, 2500);  // half to the even neighbour
    EXPECT_TRUE(c.BlackEloOn);
    EXPECT_EQ(c.BlackEloHigh, 99999999999);  // no 16-bit limit
    EXPECT_TRUE(c.PlyOn);
    EXPECT_EQ(c.PlyLow, 0);
    EXPECT_EQ(c.PlyHigh, 41);
    EXPECT_TRUE(c.PositionOn);
    EXPECT_TRUE(c.MovesOn);
    EXPECT_EQ(c.MovesText, "Nf3 Nc6");
    // The position on the board is the reference position, in buffer 3 as well.
    EXPECT_EQ(c.SearchPosition, buffers[1]);
    EXPECT_EQ(buffers[3], buffers[1]);
}

TEST_F(MultipleWindowTest, DoneAndCancelTickAndUntickTheExportWindowsMultipleBox) {
    // Starts the Export window on other options than the ones expected after Done, so the checks
    // below see a change and not a starting value.
    exportWindow.optExpDiagOnly.SetValue(true);
    exportWindow.optHeadText.SetValue(true);
    Click("cmdDone");
    Open();
    EXPECT_EQ(exportWindow.chkMultiple.Value(), 1);
    EXPECT_TRUE(exportWindow.optExpTextOnly.Value());
    EXPECT_TRUE(exportWindow.optHeadPGN.Value());

    // The box is still ticked from Done, so a 0 afterwards shows that Cancel cleared it.
    Click("cmdCancel");
    Open();
    EXPECT_EQ(exportWindow.chkMultiple.Value(), 0);

    // Ticked again by hand, since Cancel has just cleared it and the Esc check would otherwise
    // pass without Esc doing anything.
    exportWindow.chkMultiple.SetValue(1);
    backend.PushKey(forms::kKeyEscape);  // Esc is Cancel
    Open();
    EXPECT_EQ(exportWindow.chkMultiple.Value(), 0);
}

TEST_F(MultipleWindowTest, ContentsSurviveFromOneShowingToTheNext) {
    Click("chkPlayer");
    Type("txtPlayer", "Carlsen");
    Click("optWinsOnly");
    Click("cmdCancel");  // Cancel keeps what was entered; only the Multiple box changes
    Open();
    // The first showing has ended, so this runs inside the second one, before its Done click.
    Check([&] {
        EXPECT_EQ(w.chkPlayer.Value(), 1);
        EXPECT_EQ(w.txtPlayer.Text(), "Carlsen");
        EXPECT_TRUE(w.optWinsOnly.Value());
        EXPECT_FALSE(w.optAnyResult.Value());
    });
    Click("cmdDone");
    Open();
    // Wins Only is the second option of its frame, after Any Result, hence 2.
    EXPECT_EQ(w.DialogState().playerResultOption, 2);
}

TEST_F(MultipleWindowTest, AFrameWithoutAChosenOptionLeavesThatChoiceAsItWas) {
    // Clears the whole frame, including opt10, which is chosen when the window is created.
    for (forms::OptionButton* o : {&w.opt10, &w.opt01, &w.opt12, &w.optNoResult, &w.optDecisive,
                                   &w.optDraw}) {
        o->SetValue(false);
    }
    EXPECT_EQ(w.DialogState().resultOption, 0);
    position::PositionBuffers buffers;
    exporting::SelectionCriteria c;
    // ReadCriteria fills in the caller's object, so a value set beforehand shows whether option 0
    // leaves it alone.
    c.Result = exporting::ResultChoice::NoResult;
    exporting::ReadCriteria(w.DialogState(), buffers, c);
    EXPECT_EQ(c.Result, exporting::ResultChoice::NoResult);
}

}  // namespace
}  // namespace ui
