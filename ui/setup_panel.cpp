/*
 * Lays out the frame in which a position is set up, and fills its controls from position records
 * and from the program's colour and piece settings. Build must run first, because it loads the
 * palette labels that ColourPalette and ShowPalette go through by index. Palette indexes pair the
 * colours: even ones are White, odd ones Black, and index / 2 is the kind of piece. Nothing here
 * changes the position; the window's handlers read the controls back when setup is resumed.
 */
#include "ui/setup_panel.h"

#include <string>

#include "core/figurines.h"
#include "ui/place_control.h"

namespace ui {

SetupPanel::SetupPanel(const core::AppState& state)
    : fraSetup("fraSetup"),
      cmdClearBoard("cmdClearBoard"), cmdStartPos("cmdStartPos"),
      lblClearSquare("lblClearSquare"),
      optW2Move("optW2Move"), optB2Move("optB2Move"),
      chkWKKSide("chkWKKSide"), chkWKQSide("chkWKQSide"), chkBKKSide("chkBKKSide"),
      chkBKQSide("chkBKQSide"), chkEnPassant("chkEnPassant"), chkChess960("chkChess960"),
      lblChess960No("lblChess960No"), txtChess960No("txtChess960No"),
      cmdChess960Start("cmdChess960Start"), cmdChess960Random("cmdChess960Random"),
      txtEnPassant("txtEnPassant"),
      Label1("Label1"),
      txtMoveNo("txtMoveNo"),
      cmdResume("cmdResume"), cmdCancelSetup("cmdCancelSetup"), cmdPasteFen("cmdPasteFen"),
      state_(state) {}

void SetupPanel::Build(forms::Container& form) {
    PlaceFrame(form, fraSetup, "Setup Position", 0, 26, 18, 37);
    PlaceButton(fraSetup, cmdClearBoard, "Clear Entire &Board", 0, 0, 1, 20);
    PlaceButton(fraSetup, cmdStartPos, "&Starting Position", 1, 0, 1, 19);
    // Chess960: the rules, and a start position by its number or drawn at random.
    PlaceChoice(fraSetup, chkChess960, "Chess960", 0, 21, 1, 12);
    PlaceButton(fraSetup, cmdChess960Random, "Random", 1, 21, 1, 10);
    // Sets the board up from a FEN: the clipboard's text, or one typed.
    PlaceButton(fraSetup, cmdPasteFen, "Paste FE&N", 2, 21, 1, 13);
    // Labels 1 to 11 get only a place and visibility in the loop; ShowPalette gives them their
    // captions and ColourPalette their colours.
    forms::Label& piece0 = lblPiece[0];
    PlaceLabel(fraSetup, piece0, "WK", 3, 0, 1, 2);
    piece0.SetUseMnemonic(false);
    piece0.SetShowsPieces(true);
    for (int i = 1; i < 12; ++i) {
        forms::Label& p = lblPiece.Load(i);
        // White stands on row 3 and Black on row 4, four columns to a kind: i = 5 gives k = 2, so
        // row 4, column 8.
        const int k = i / 2;
        p.SetGeometry(3 + i % 2, 4 * k, 1, 2);
        p.SetVisible(true);
    }
    PlaceLabel(fraSetup, lblClearSquare, "Clear Square", 5, 0, 1, 12);
    PlaceChoice(fraSetup, optW2Move, "White to move", 6, 0, 1, 17);
    PlaceChoice(fraSetup, optB2Move, "Black to move", 7, 0, 1, 17);
    PlaceChoice(fraSetup, chkWKKSide, "White can castle king's side", 8, 0, 1, 32);
    PlaceChoice(fraSetup, chkWKQSide, "White can castle queen's side", 9, 0, 1, 33);
    PlaceChoice(fraSetup, chkBKKSide, "Black can castle king's side", 10, 0, 1, 32);
    PlaceChoice(fraSetup, chkBKQSide, "Black can castle queen's side", 11, 0, 1, 33);
    PlaceChoice(fraSetup, chkEnPassant, "En Passant possible on:", 12, 0, 1, 28);
    // Read on resuming only when the box beside it is ticked, and then it must hold exactly two
    // characters.
    PlaceTextBox(fraSetup, txtEnPassant, 12, 28, 1, 5);
    PlaceLabel(fraSetup, Label1, "Move Number:", 13, 0, 1, 13);
    PlaceTextBox(fraSetup, txtMoveNo, 13, 13, 1, 5);
    txtMoveNo.SetText("1");
    PlaceLabel(fraSetup, lblChess960No, "Chess960 No.:", 14, 0, 1, 13);
    PlaceTextBox(fraSetup, txtChess960No, 14, 13, 1, 5);
    PlaceButton(fraSetup, cmdChess960Start, "Place", 14, 19, 1, 9);
    PlaceButton(fraSetup, cmdResume, "Exit Setup and &Resume", 15, 0, 1, 23);
    // Leaves setup without a new game (Esc does the same while setup is on).
    PlaceButton(fraSetup, cmdCancelSetup, "&Cancel", 15, 24, 1, 10);
}

void SetupPanel::ColourPalette() {
    for (int i = 0; i < 12; ++i) {
        forms::Label& piece = lblPiece[i];
        piece.SetForeColor(i % 2 == 0 ? state_.WhitePieceColor : state_.BlackPieceColor);
        // Makes a chequered pattern: label 0 is light, 1 and 2 are dark, 3 is light again.
        const bool light = (i % 2) == ((i / 2) % 2);
        piece.SetBackColor(light ? state_.WhiteSquareColor : state_.BlackSquareColor);
    }
}

void SetupPanel::ShowStart(const position::SetupStart& start) {
    optW2Move.SetValue(start.whiteToMove);
    optB2Move.SetValue(!start.whiteToMove);
    // The order is that of start.castling, of kCastlingQuestions and of the rights Resume stores,
    // so it must not change alone.
    forms::CheckBox* boxes[4] = {&chkWKKSide, &chkWKQSide, &chkBKKSide, &chkBKQSide};
    for (int b = 0; b < 4; ++b) boxes[b]->SetValue(start.castling[b] ? 1 : 0);
    chkEnPassant.SetValue(start.enPassant ? 1 : 0);
    chkChess960.SetValue(start.chess960 ? 1 : 0);
    txtEnPassant.SetText(start.enPassantSquare);
    txtMoveNo.SetText(std::to_string(start.moveNumber));
}

void SetupPanel::ShowCastlingCaptions(const position::PositionRecord& p) {
    // Works on a copy, since SetKingSquares writes to the record and the kings may have moved
    // while the board was edited.
    position::PositionRecord kings = p;
    position::SetKingSquares(kings);
    forms::CheckBox* boxes[4] = {&chkWKKSide, &chkWKQSide, &chkBKKSide, &chkBKQSide};
    for (int b = 0; b < 4; ++b) boxes[b]->SetCaption(position::CastlingBoxCaption(kings, b));
}

// Each caption must begin with W or B, as OnPieceMouseDown takes the side from that letter and the
// piece from the rest.
void SetupPanel::ShowPalette() {
    const auto palette = core::PaletteCaptions(state_.PieceDisplay);
    for (int i = 0; i < 2 * core::kPieceKinds; ++i) lblPiece[i].SetCaption(palette[i]);
}

}  // namespace ui
