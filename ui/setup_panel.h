#pragma once
// The setup frame: the piece palette and Clear Square, Clear Entire Board and Starting
// Position, the side to move, the castling and en-passant boxes, the move number, and the
// buttons that leave setup. The panel owns these controls and their places; it fills them from
// a position's setup start and colours the palette like the board.
#include "core/app_state.h"
#include "forms/command_button.h"
#include "forms/control.h"
#include "forms/control_array.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/option_button.h"
#include "forms/text_box.h"
#include "position/setup_rules.h"

namespace ui {

class SetupPanel {
public:
    explicit SetupPanel(const core::AppState& state);
    SetupPanel(const SetupPanel&) = delete;
    SetupPanel& operator=(const SetupPanel&) = delete;

    // Adds the frame to `form`, over the header's place, with its controls at their places.
    void Build(forms::Container& form);
    // The palette in the board's colours: White pieces above, Black below, on a small
    // checkered board.
    void ColourPalette();
    // The side to move, castling, en passant and move number of `start`.
    void ShowStart(const position::SetupStart& start);
    // The castling boxes' captions for `p`: in a Chess960 position they name the rooks' files.
    void ShowCastlingCaptions(const position::PositionRecord& p);
    // The palette's captions in the piece display of the state.
    void ShowPalette();

    forms::Frame fraSetup;
    forms::CommandButton cmdClearBoard, cmdStartPos;
    forms::ControlArray<forms::Label> lblPiece{"lblPiece"};
    forms::Label lblClearSquare;
    forms::OptionButton optW2Move, optB2Move;
    forms::CheckBox chkWKKSide, chkWKQSide, chkBKKSide, chkBKQSide, chkEnPassant;
    forms::CheckBox chkChess960;
    forms::Label lblChess960No;
    forms::TextBox txtChess960No;
    forms::CommandButton cmdChess960Start, cmdChess960Random;
    forms::TextBox txtEnPassant;
    forms::Label Label1;
    forms::TextBox txtMoveNo;
    forms::CommandButton cmdResume, cmdCancelSetup, cmdPasteFen;

private:
    const core::AppState& state_;
};

}  // namespace ui
