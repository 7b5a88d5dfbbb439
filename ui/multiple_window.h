#pragma once
// The `Multiple` window ("Selection Criteria"): which games of the open PGN file are wanted, by
// result, player (colour, the player's result, opponent), ECO, date and rating ranges, length,
// a text in the moves and the position on the board. It serves the multiple export of the
// Export window and Find Game.
//
// The window is built once and afterwards only hidden, so its contents survive from one
// showing to the next. "Done" ticks the Export window's "Multiple" box (and sets that window up
// for a PGN export), "Cancel" unticks it: whoever showed the window reads that box afterwards
// to know which was pressed.
#include "export/selection_criteria.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/option_button.h"
#include "forms/text_box.h"

namespace ui {

class ExportWindow;

inline constexpr const char* kMultipleCaption = "Selection Criteria";

class MultipleWindow {
public:
    explicit MultipleWindow(ExportWindow& exportWindow);
    MultipleWindow(const MultipleWindow&) = delete;
    MultipleWindow& operator=(const MultipleWindow&) = delete;

    // Shows the window modally; returns when it is hidden.
    void ShowModal();

    // What the controls say, for ReadCriteria. An option frame without a chosen option gives
    // index 0, which leaves that criterion's choice as it was.
    exporting::CriteriaDialogState DialogState() const;

    // ---- handlers ----
    void OnDone();
    void OnCancel();

    // ---- the window and its controls, under their own names ----
    forms::Form Multiple;
    forms::PictureBox picPlayer;
    forms::CheckBox chkPlayer;
    forms::TextBox txtPlayer;
    forms::PictureBox PicPlayerColor;
    forms::OptionButton optAnyColor, optWhite, optBlack;
    forms::PictureBox picPlayerResult;
    forms::OptionButton optAnyResult, optWinsOnly, optLossesOnly, optDrawsOnly;
    forms::Label lblOpponent;
    forms::TextBox txtOpponent;
    forms::CommandButton cmdDone, cmdCancel;
    forms::Label lblRange;
    forms::PictureBox picResult;
    forms::CheckBox chkResult;
    forms::OptionButton opt10, opt01, opt12, optNoResult, optDecisive, optDraw;
    forms::PictureBox picECO;
    forms::CheckBox chkECO;
    forms::TextBox txtECOLow, txtECOHigh;
    forms::PictureBox picDate;
    forms::CheckBox chkDate;
    forms::TextBox txtDateLow, txtDateHigh;
    forms::PictureBox picWhELO;
    forms::CheckBox chkWhELO;
    forms::TextBox txtWhELOLow, txtWhELOHigh;
    forms::PictureBox picBlELO;
    forms::CheckBox chkBlELO;
    forms::TextBox txtBlELOLow, txtBlELOHigh;
    forms::PictureBox picPly;
    forms::CheckBox chkPly;
    forms::TextBox txtPlyLow, txtPlyHigh;
    forms::CheckBox chkCurrentPos;
    forms::CheckBox chkMoves;
    forms::TextBox txtMoves;

private:
    ExportWindow& exportWindow_;
};

}  // namespace ui
