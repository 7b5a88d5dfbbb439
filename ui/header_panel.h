#pragma once
// The header frame `fraHead` of the main window: the tag boxes of the shown game, its result
// options and the buttons that step the round and fill in the default player. The panel owns
// these controls and their handlers; it shows a game header and reads one back.
#include <functional>
#include <string>

#include "core/app_state.h"
#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/option_button.h"
#include "forms/text_box.h"
#include "pgn/tag_reader.h"

namespace ui {

// cmdHeadRd's arithmetic: the number at the start of the text (0 when none), rounded to the
// nearest integer, plus one, as decimal text.
std::string NextRoundText(const std::string& roundText);

class HeaderPanel {
public:
    explicit HeaderPanel(const core::AppState& state);
    HeaderPanel(const HeaderPanel&) = delete;
    HeaderPanel& operator=(const HeaderPanel&) = delete;

    // Adds the frame to `form` with its controls at their design-time places, and binds them.
    void Build(forms::Container& form);

    // Fills the boxes and the result option from a game header.
    void Show(const pgn::GameHeader& header);
    // Chooses the result option.
    void ShowResult(pgn::ResultOption result);
    // The boxes and the chosen result option as a game header, with the game's set-up start.
    // The game's other tags stay in the session's model of it.
    pgn::GameHeader Read() const;

    // Raised when the user changes a box or the result (not while Show fills them).
    std::function<void()> Edited;

    void OnRound();
    void OnDefaultWhite();
    void OnDefaultBlack();

    forms::Frame fraHead;
    forms::Label Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11;
    forms::TextBox txtEvent, txtSite, txtDate, txtRound;
    forms::CommandButton cmdHeadRd;
    forms::TextBox txtWhite;
    forms::CommandButton cmdHeadDefWh;
    forms::TextBox txtBlack;
    forms::CommandButton cmdHeadDefBl;
    forms::OptionButton opt10, opt01, opt12, optNoResult;
    forms::TextBox txtECO, txtWhiteELO, txtBlackELO;

private:
    const core::AppState& state_;
    bool showing_ = false;
};

}  // namespace ui
