/*
 * Builds the Selection Criteria dialog, then turns its controls into plain data for the exporter.
 * The constructor lays out nested frames, sets the starting choices and ties the two buttons to
 * their handlers. ShowModal runs the dialog until OnDone or OnCancel hides it; each records its
 * outcome in the Export window's Multiple box first, so the caller can read it on return.
 * DialogState reads the controls whenever it is called, shown or not, which lets RunMultipleExport
 * use it on a window that was never opened.
 */
#include "ui/multiple_window.h"

#include <initializer_list>

#include "ui/export_window.h"
#include "ui/place_control.h"

namespace ui {

namespace {

// One range row: its check box and the two bound boxes, inside their own frame.
void PlaceRange(forms::PictureBox& frame, forms::CheckBox& check, forms::TextBox& low,
                forms::TextBox& high) {
    // Each range frame has its own tab order starting at 0: check box, low bound, high bound. The
    // last box ends at column 24 + 11 = 35, inside the 36 columns the range frames are given.
    int tab = 0;
    Place(frame, check, 0, 0, 1, 11, tab);
    Place(frame, low, 0, 12, 1, 11, tab);
    Place(frame, high, 0, 24, 1, 11, tab);
}

// 1.. for the chosen option of a frame, counted from the top; 0 when none is chosen.
int ChosenOption(std::initializer_list<const forms::OptionButton*> options) {
    // Counting starts at 1 to keep 0 free for "none". With optDecisive chosen, four options are
    // passed over and the result is 5.
    int i = 1;
    for (const forms::OptionButton* o : options) {
        if (o->Value()) return i;
        ++i;
    }
    return 0;
}

}  // namespace

// Only a reference to the Export window is kept, so that window must outlive this one.
// EnsureMultipleWindow creates it first and passes it in.
MultipleWindow::MultipleWindow(ExportWindow& exportWindow)
    : Multiple("Multiple", kMultipleCaption),
      picPlayer("picPlayer"),
      chkPlayer("chkPlayer", "Player:"),
      txtPlayer("txtPlayer"),
      PicPlayerColor("PicPlayerColor"),
      optAnyColor("optAnyColor", "Any Color"),
      optWhite("optWhite", "White Only"),
      optBlack("optBlack", "Black Only"),
      picPlayerResult("picPlayerResult"),
      optAnyResult("optAnyResult", "Any Result"),
      optWinsOnly("optWinsOnly", "Wins Only"),
      optLossesOnly("optLossesOnly", "Losses Only"),
      optDrawsOnly("optDrawsOnly", "Draws/Unfinished"),
      lblOpponent("lblOpponent", "Opponent:"),
      txtOpponent("txtOpponent"),
      cmdDone("cmdDone", "&Done"),
      cmdCancel("cmdCancel", "&Cancel"),
      lblRange("lblRange", ">=          <="),
      picResult("picResult"),
      chkResult("chkResult", "Result:"),
      opt10("opt10", "1-0"),
      opt01("opt01", "0-1"),
      opt12("opt12", "1/2-1/2"),
      optNoResult("optNoResult", "*"),
      optDecisive("optDecisive", "1-0 or 0-1"),
      optDraw("optDraw", "1/2 or *"),
      picECO("picECO"),
      chkECO("chkECO", "ECO:"),
      txtECOLow("txtECOLow"),
      txtECOHigh("txtECOHigh"),
      picDate("picDate"),
      chkDate("chkDate", "Date:"),
      txtDateLow("txtDateLow"),
      txtDateHigh("txtDateHigh"),
      picWhELO("picWhELO"),
      chkWhELO("chkWhELO", "WhELO:"),
      txtWhELOLow("txtWhELOLow"),
      txtWhELOHigh("txtWhELOHigh"),
      picBlELO("picBlELO"),
      chkBlELO("chkBlELO", "BlELO:"),
      txtBlELOLow("txtBlELOLow"),
      txtBlELOHigh("txtBlELOHigh"),
      picPly("picPly"),
      chkPly("chkPly", "Ply:"),
      txtPlyLow("txtPlyLow"),
      txtPlyHigh("txtPlyHigh"),
      chkCurrentPos("chkCurrentPos", "Current Position"),
      chkMoves("chkMoves", "Move(s)/Text:"),
      txtMoves("txtMoves"),
      exportWindow_(exportWindow) {
    Multiple.SetGeometry(3, 8, 17, 63);
    Multiple.SetBackColor(7);
    // The frames only group controls, so they take the window's own background and do not stand
    // out as blocks.
    for (forms::PictureBox* p : {&picPlayer, &PicPlayerColor, &picPlayerResult, &picResult, &picECO,
                                 &picDate, &picWhELO, &picBlELO, &picPly}) {
        p->SetBackColor(7);
    }

    // Place hands out the tab index and raises it, so the order of these calls is the tab order:
    // picPlayer gets 0, cmdDone 1 and txtMoves 12. The counter restarts for each container.
    int tab = 0;
    Place(Multiple, picPlayer, 0, 0, 6, 46, tab);
    Place(Multiple, cmdDone, 0, 50, 3, 10, tab);
    Place(Multiple, cmdCancel, 3, 50, 3, 10, tab);
    // One label serves all five range rows below it. From column 14 its ">=" stands over the low
    // boxes, which start at 12, and the blanks in the caption carry "<=" over the high boxes,
    // which start at 24.
    Place(Multiple, lblRange, 7, 14, 1, 19, tab);
    Place(Multiple, picResult, 7, 39, 7, 19, tab);
    Place(Multiple, picECO, 8, 0, 1, 36, tab);
    Place(Multiple, picDate, 9, 0, 1, 36, tab);
    Place(Multiple, picWhELO, 10, 0, 1, 36, tab);
    Place(Multiple, picBlELO, 11, 0, 1, 36, tab);
    Place(Multiple, picPly, 12, 0, 1, 36, tab);
    Place(Multiple, chkCurrentPos, 13, 0, 1, 22, tab);
    Place(Multiple, chkMoves, 14, 0, 1, 17, tab);
    Place(Multiple, txtMoves, 14, 17, 1, 41, tab);

    tab = 0;
    Place(picPlayer, chkPlayer, 0, 1, 1, 11, tab);
    Place(picPlayer, txtPlayer, 0, 13, 1, 31, tab);
    Place(picPlayer, PicPlayerColor, 1, 3, 3, 15, tab);
    Place(picPlayer, picPlayerResult, 1, 23, 4, 21, tab);
    Place(picPlayer, lblOpponent, 5, 3, 1, 9, tab);
    Place(picPlayer, txtOpponent, 5, 13, 1, 31, tab);
    tab = 0;
    Place(PicPlayerColor, optAnyColor, 0, 0, 1, 14, tab);
    Place(PicPlayerColor, optWhite, 1, 0, 1, 14, tab);
    Place(PicPlayerColor, optBlack, 2, 0, 1, 14, tab);
    tab = 0;
    Place(picPlayerResult, optAnyResult, 0, 0, 1, 16, tab);
    Place(picPlayerResult, optWinsOnly, 1, 0, 1, 16, tab);
    Place(picPlayerResult, optLossesOnly, 2, 0, 1, 16, tab);
    Place(picPlayerResult, optDrawsOnly, 3, 0, 1, 21, tab);

    tab = 0;
    Place(picResult, chkResult, 0, 1, 1, 11, tab);
    Place(picResult, opt10, 1, 3, 1, 14, tab);
    Place(picResult, opt01, 2, 3, 1, 14, tab);
    Place(picResult, opt12, 3, 3, 1, 14, tab);
    Place(picResult, optNoResult, 4, 3, 1, 14, tab);
    Place(picResult, optDecisive, 5, 3, 1, 14, tab);
    Place(picResult, optDraw, 6, 3, 1, 14, tab);

    PlaceRange(picECO, chkECO, txtECOLow, txtECOHigh);
    PlaceRange(picDate, chkDate, txtDateLow, txtDateHigh);
    PlaceRange(picWhELO, chkWhELO, txtWhELOLow, txtWhELOHigh);
    PlaceRange(picBlELO, chkBlELO, txtBlELOLow, txtBlELOHigh);
    PlaceRange(picPly, chkPly, txtPlyLow, txtPlyHigh);

    // The state the window is created in: every criterion off, the first option of each frame.
    optAnyColor.SetValue(true);
    // With one option set in each frame, DialogState reports 1 rather than 0 for all three choices
    // even if the user never opens the window.
    optAnyResult.SetValue(true);
    opt10.SetValue(true);

    cmdCancel.SetCancel(true);  // Esc leaves the window as Cancel does
    cmdDone.Click = [this] { OnDone(); };
    cmdCancel.Click = [this] { OnCancel(); };
}

void MultipleWindow::ShowModal() { Multiple.ShowModal(); }

// Texts are passed on exactly as typed, also when their check box is off; nothing is parsed or
// compared here, so that is left to ReadCriteria.
exporting::CriteriaDialogState MultipleWindow::DialogState() const {
    exporting::CriteriaDialogState s;
    s.chkResult = chkResult.Value() != 0;
    // The list order defines the number handed over and must match what ReadCriteria expects.
    // Inserting an option in the middle would shift every later one.
    s.resultOption = ChosenOption({&opt10, &opt01, &opt12, &optNoResult, &optDecisive, &optDraw});
    s.chkPlayer = chkPlayer.Value() != 0;
    s.txtPlayer = txtPlayer.Text();
    s.colourOption = ChosenOption({&optAnyColor, &optWhite, &optBlack});
    s.playerResultOption = ChosenOption({&optAnyResult, &optWinsOnly, &optLossesOnly, &optDrawsOnly});
    s.txtOpponent = txtOpponent.Text();
    s.chkECO = chkECO.Value() != 0;
    s.txtECOLow = txtECOLow.Text();
    s.txtECOHigh = txtECOHigh.Text();
    s.chkDate = chkDate.Value() != 0;
    s.txtDateLow = txtDateLow.Text();
    s.txtDateHigh = txtDateHigh.Text();
    s.chkWhELO = chkWhELO.Value() != 0;
    s.txtWhELOLow = txtWhELOLow.Text();
    s.txtWhELOHigh = txtWhELOHigh.Text();
    s.chkBlELO = chkBlELO.Value() != 0;
    s.txtBlELOLow = txtBlELOLow.Text();
    s.txtBlELOHigh = txtBlELOHigh.Text();
    s.chkPly = chkPly.Value() != 0;
    s.txtPlyLow = txtPlyLow.Text();
    s.txtPlyHigh = txtPlyHigh.Text();
    s.chkCurrentPos = chkCurrentPos.Value() != 0;
    s.chkMoves = chkMoves.Value() != 0;
    s.txtMoves = txtMoves.Text();
    return s;
}

void MultipleWindow::OnDone() {
    // The Export window is left ready for a multiple export: PGN header and moves.
    exportWindow_.chkMultiple.SetValue(1);
    exportWindow_.optExpTextOnly.SetValue(true);
    exportWindow_.optHeadPGN.SetValue(true);
    // Hiding comes last because it lets ShowModal return, and the caller may then read the Export
    // window's settings at once.
    Multiple.Hide();
}

// Only the Multiple box is cleared. Criteria edited before Cancel are not rolled back: they are
// still there at the next showing, and DialogState still reports them.
void MultipleWindow::OnCancel() {
    exportWindow_.chkMultiple.SetValue(0);
    Multiple.Hide();
}

}  // namespace ui
