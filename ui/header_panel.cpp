// The header frame: its controls at their places, a game header shown and read back, and the
// round and default-player buttons.
#include "ui/header_panel.h"

#include "core/leading_number.h"
#include "ui/place_control.h"

namespace ui {

// Text after the leading number is lost: "3.1" gives 3 and then "4". Text without a number, such
// as "?" or an empty box, gives "1".
std::string NextRoundText(const std::string& roundText) {
    // A round number far beyond any real round is held where the arithmetic stays exact.
    constexpr long long kLimit = 1000000000000000LL;
    // Held to the limit, the value can take the added 1 without overflowing.
    return std::to_string(core::RoundedLeadingNumber(roundText, -kLimit, kLimit) + 1);
}

// Only names the controls; until Build runs they have no place and no handlers. The state is kept
// by reference, so it must outlive the panel, and later changes to it are seen.
HeaderPanel::HeaderPanel(const core::AppState& state)
    : fraHead("fraHead"),
      Label2("Label2"), Label3("Label3"), Label4("Label4"), Label5("Label5"), Label6("Label6"),
      Label7("Label7"), Label8("Label8"), Label9("Label9"), Label10("Label10"),
      Label11("Label11"),
      txtEvent("txtEvent"), txtSite("txtSite"), txtDate("txtDate"), txtRound("txtRound"),
      cmdHeadRd("cmdHeadRd"),
      txtWhite("txtWhite"),
      cmdHeadDefWh("cmdHeadDefWh"),
      txtBlack("txtBlack"),
      cmdHeadDefBl("cmdHeadDefBl"),
      opt10("opt10"), opt01("opt01"), opt12("opt12"), optNoResult("optNoResult"),
      txtECO("txtECO"), txtWhiteELO("txtWhiteELO"), txtBlackELO("txtBlackELO"),
      state_(state) {}

// The four numbers of each call are row, column, height and width, counted inside the frame for
// its controls. On row 2 the Round box covers 29 + 5 = 34, where its button starts, and the button
// ends at 34 + 14 = 48, the same right edge as the Event box at 6 + 42.
void HeaderPanel::Build(forms::Container& form) {
    PlaceFrame(form, fraHead, "Header Information", 0, 26, 10, 52);
    PlaceLabel(fraHead, Label2, "Event", 0, 0, 1, 6);
    PlaceTextBox(fraHead, txtEvent, 0, 6, 1, 42);
    PlaceLabel(fraHead, Label3, "Site", 1, 0, 1, 6);
    PlaceTextBox(fraHead, txtSite, 1, 6, 1, 42);
    PlaceLabel(fraHead, Label4, "Date", 2, 0, 1, 6);
    PlaceTextBox(fraHead, txtDate, 2, 6, 1, 13);
    PlaceLabel(fraHead, Label5, "Round", 2, 21, 1, 8);
    PlaceTextBox(fraHead, txtRound, 2, 29, 1, 5);
    PlaceButton(fraHead, cmdHeadRd, kLeftTriangle + "- Increment", 2, 34, 1, 14);
    PlaceLabel(fraHead, Label6, "White", 3, 0, 1, 6);
    PlaceTextBox(fraHead, txtWhite, 3, 6, 1, 35);
    PlaceButton(fraHead, cmdHeadDefWh, kLeftTriangle + "Def.", 3, 41, 1, 7);
    PlaceLabel(fraHead, Label7, "Black", 4, 0, 1, 6);
    PlaceTextBox(fraHead, txtBlack, 4, 6, 1, 35);
    PlaceButton(fraHead, cmdHeadDefBl, kLeftTriangle + "Def.", 4, 41, 1, 7);
    PlaceLabel(fraHead, Label8, "Result", 5, 0, 1, 6);
    PlaceChoice(fraHead, opt10, "1-0", 5, 6, 1, 8, kTextBoxBack);
    PlaceChoice(fraHead, opt01, "0-1", 5, 16, 1, 8, kTextBoxBack);
    PlaceChoice(fraHead, opt12, "1/2", 5, 26, 1, 8, kTextBoxBack);
    PlaceChoice(fraHead, optNoResult, "*", 5, 36, 1, 7, kTextBoxBack);
    PlaceLabel(fraHead, Label9, "ECO", 6, 0, 1, 6);
    PlaceTextBox(fraHead, txtECO, 6, 6, 1, 37);
    PlaceLabel(fraHead, Label10, "Wh.ELO", 7, 0, 1, 6);
    PlaceTextBox(fraHead, txtWhiteELO, 7, 6, 1, 8);
    PlaceLabel(fraHead, Label11, "Bl.ELO", 7, 16, 1, 6);
    PlaceTextBox(fraHead, txtBlackELO, 7, 22, 1, 8);

    cmdHeadRd.Click = [this] { OnRound(); };
    cmdHeadDefWh.Click = [this] { OnDefaultWhite(); };
    cmdHeadDefBl.Click = [this] { OnDefaultBlack(); };
    // Date and Round are not in this list and so do not select their text on focus. The handlers
    // keep pointers to the boxes, which hold because the panel cannot be copied.
    for (forms::TextBox* box :
         {&txtEvent, &txtSite, &txtWhite, &txtBlack, &txtECO, &txtWhiteELO, &txtBlackELO}) {
        box->GotFocus = [box] { SelectWholeText(*box); };
    }
    // Every change of a box or of the result is an edit of the game, except while a game is
    // being shown in them.
    auto edited = [this] {
        // Edited is looked up at the moment of the change, so the owner may set it before or after
        // Build.
        if (!showing_ && Edited) Edited();
    };
    // All nine boxes are listed here; a new box left out would change the game without raising
    // Edited.
    for (forms::TextBox* box : {&txtEvent, &txtSite, &txtDate, &txtRound, &txtWhite, &txtBlack,
                                &txtECO, &txtWhiteELO, &txtBlackELO}) {
        box->Change = edited;
    }
    for (forms::OptionButton* option : {&opt10, &opt01, &opt12, &optNoResult}) option->Click = edited;
}

// Raises showing_ and leaves it up; the closing ShowResult takes it down again. That call must
// therefore stay last, or the boxes filled after it would count as edits by the user.
void HeaderPanel::Show(const pgn::GameHeader& h) {
    showing_ = true;
    txtEvent.SetText(h.Event);
    txtSite.SetText(h.Site);
    txtDate.SetText(h.Date);
    txtRound.SetText(h.Round);
    txtWhite.SetText(h.White);
    txtBlack.SetText(h.Black);
    txtECO.SetText(h.ECO);
    txtWhiteELO.SetText(h.WhiteELO);
    txtBlackELO.SetText(h.BlackELO);
    ShowResult(h.Result);
}

void HeaderPanel::ShowResult(pgn::ResultOption result) {
    switch (result) {
        case pgn::ResultOption::WhiteWins: opt10.SetValue(true); break;
        case pgn::ResultOption::BlackWins: opt01.SetValue(true); break;
        case pgn::ResultOption::Draw: opt12.SetValue(true); break;
        case pgn::ResultOption::NoResult: optNoResult.SetValue(true); break;
    }
    // Ends the fill begun in Show, after the option is set so that the option too is covered.
    // Called on its own, ShowResult does not raise the flag first.
    showing_ = false;
}

// Takes the texts exactly as they stand in the boxes, with no trimming or checking, so a caller
// has to expect empty or odd values.
pgn::GameHeader HeaderPanel::Read() const {
    pgn::GameHeader h;
    h.Event = txtEvent.Text();
    h.Site = txtSite.Text();
    h.Date = txtDate.Text();
    h.Round = txtRound.Text();
    h.White = txtWhite.Text();
    h.Black = txtBlack.Text();
    h.ECO = txtECO.Text();
    h.WhiteELO = txtWhiteELO.Text();
    h.BlackELO = txtBlackELO.Text();
    if (opt10.Value()) {
        h.Result = pgn::ResultOption::WhiteWins;
    } else if (opt01.Value()) {
        h.Result = pgn::ResultOption::BlackWins;
    } else if (opt12.Value()) {
        h.Result = pgn::ResultOption::Draw;
    } else {
        // Covers both "*" chosen and no option chosen at all.
        h.Result = pgn::ResultOption::NoResult;
    }
    // No control shows the set-up start, so it comes from the application state. Without these two
    // lines a game from a set-up position would be read back without its starting position.
    h.SetupGame = state_.SetupGame;
    h.StartFen = state_.StartFen;
    return h;
}

// Works from the text now in the box, so repeated clicks count on: "4", "5", "6". showing_ is down
// here, so a Change this raises is passed on as an edit.
void HeaderPanel::OnRound() { txtRound.SetText(NextRoundText(txtRound.Text())); }

// The name is read from the state at each click, so a changed default player applies at once. It
// replaces whatever the box held.
void HeaderPanel::OnDefaultWhite() { txtWhite.SetText(state_.DefaultPlayer); }

void HeaderPanel::OnDefaultBlack() { txtBlack.SetText(state_.DefaultPlayer); }

}  // namespace ui
