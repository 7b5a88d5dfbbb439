// Setup mode: entering it, the palette and Clear Square, placing pieces on the board, Clear
// Entire Board, and leaving it with Exit Setup and Resume, which checks the position, asks
// about castling and starts a new game from the position set up.
#include "ui/setup_mode.h"

#include <string>

#include "core/leading_number.h"
#include "core/session.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "position/castling_rooks.h"
#include "position/legal_moves.h"
#include "ui/main_window.h"
#include "ui/window_visibility.h"

namespace ui {
namespace {

constexpr int kMessageFore = 14;
constexpr int kMessageBack = 7;
constexpr char kPieceLetters[6] = {'K', 'Q', 'R', 'B', 'N', 'P'};

}  // namespace

std::string PutPieceMessage(const std::string& paletteCaption) {
    return "Put " + paletteCaption + " where?";
}

int NumberAtStart(std::string_view text) {
    // A typed number is held to a range no one types past.
    return static_cast<int>(core::RoundedLeadingNumber(text, -32768, 32767));
}

// ---- the window's handlers ----

void MainWindow::OnSetupMode() {
    if (state_.SetupMode) return;
    if (VisibleInWindow(Moves.fraMoves) && !session_.EnteredMoves().empty() &&
        forms::MsgBox(kEnterSetupQuestion, forms::kMbYesNoCancel) != forms::kIdYes)
        return;
    if (state_.PgnTextEdited &&
        forms::MsgBox(kEnterSetupQuestion, forms::kMbYesNoCancel) != forms::kIdYes)
        return;
    lblMsg.SetCaption("");
    // A piece picked up on the board is put down.
    OnCancelMove();

    // The game, the PGN file and an analysis stay as they are until Resume starts a new game,
    // so that Cancel can go back to them.
    session_.EnterSetup();
    for (forms::Frame* frame : {&fraAnnot, &Moves.fraPGNMoves, &Viewer.fraPGNControls, &Moves.fraMoves, &Header.fraHead})
        frame->SetVisible(false);
    ApplyCommandStates();
    Board.PaintBackgrounds();  // a board being set up shows no last move

    Setup.ColourPalette();
    // The controls start from the position shown, so Resume without a change keeps it.
    Setup.ShowStart(position::SetupStartFrom(state_.PositionBuffers[1]));
    Setup.ShowCastlingCaptions(state_.SetupPosition);
    Setup.fraSetup.SetVisible(true);
    Annotrix.SetCancelButton(&Setup.cmdCancelSetup);
}

void MainWindow::LeaveSetupMode() {
    if (!state_.SetupMode) return;
    session_.LeaveSetup();
    if (Annotrix.CancelButton() == &Setup.cmdCancelSetup) Annotrix.SetCancelButton(nullptr);
    lblMsg.SetCaption("");
    lblMsg.SetAlignment(0);
    lblMsg.SetForeColor(kMessageFore);
    lblMsg.SetBackColor(kMessageBack);
    Header.fraHead.SetVisible(true);
    WindowModeSwitch();
    ApplyCommandStates();
    Board.PaintBackgrounds();
}

void MainWindow::OnCancelSetup() {
    if (!state_.SetupMode) return;
    LeaveSetupMode();
    // The labels show the position from before setup again, with its comment.
    PaintBoard();
    ShowComment();
    if (VisibleInWindow(Moves.txtMoves)) Moves.txtMoves.SetFocus();
}

void MainWindow::OnPieceMouseDown(int index, int, int, int, int) {
    if (index < 0 || index >= 12) return;
    const std::string caption = Setup.lblPiece[index].Caption();
    if (caption.empty()) return;
    // The caption is "W" or "B" followed by the piece's display string.
    const bool white = caption[0] == 'W';
    session_.ChooseSetupPiece(caption.substr(1),
                              white ? position::Side::White : position::Side::Black,
                              white ? state_.WhitePieceColor : state_.BlackPieceColor);
    if (white) {
        lblMsg.SetAlignment(0);
        lblMsg.SetForeColor(15);
        lblMsg.SetBackColor(0);
    } else {
        lblMsg.SetAlignment(1);
        lblMsg.SetForeColor(0);
        lblMsg.SetBackColor(15);
    }
    lblMsg.SetCaption(PutPieceMessage(caption));
}

void MainWindow::OnClearSquareMouseDown(int, int, int, int) {
    session_.ChooseSetupPiece("", state_.SetupPieceSide, state_.SetupPieceColour);
    lblMsg.SetCaption(std::string(kClearSquarePrompt));
}

void MainWindow::PlaceSetupPiece(int square) {
    // The chosen piece goes into the position being built, and the square shows it.
    session_.PlaceChosenSetupPiece(position::Square(square), kPieceLetters);
    Board.PaintSquare(square, state_.SetupPosition);
    // A Chess960 castling box names the rook it would castle with, which may have moved.
    Setup.ShowCastlingCaptions(state_.SetupPosition);
}

void MainWindow::OnSetupChess960Change() {
    session_.SetSetupChess960(Setup.chkChess960.Value() == 1);
    Setup.ShowCastlingCaptions(state_.SetupPosition);
}

void MainWindow::ShowChess960Start() {
    Board.PaintSquares(state_.SetupPosition);
    Setup.ShowStart(position::SetupStartFrom(state_.SetupPosition));
    Setup.ShowCastlingCaptions(state_.SetupPosition);
    lblMsg.SetCaption("");
}

void MainWindow::OnChess960StartNumber() {
    const std::string& typed = Setup.txtChess960No.Text();
    if (typed.empty() || !session_.PlaceChess960Start(NumberAtStart(typed))) {
        forms::MsgBox(core::kChess960NumberMessage, forms::kMbOkOnly);
        return;
    }
    ShowChess960Start();
}

void MainWindow::OnChess960RandomStart() {
    const int number = session_.RandomChess960Number();
    Setup.txtChess960No.SetText(std::to_string(number));
    session_.PlaceChess960Start(number);
    ShowChess960Start();
}

bool MainWindow::OnSetupKey(char32_t key) {
    if (!state_.SetupMode) return false;
    // A piece letter chooses it from the palette (capitals White) and places it at the cursor;
    // Delete clears the square under the cursor.
    if (key == forms::kKeyDelete) {
        OnClearSquareMouseDown(forms::kLeftButton, 0, 0, 0);
    } else {
        int chosen = -1;
        for (int k = 0; k < 6; ++k) {
            if (key == static_cast<char32_t>(kPieceLetters[k])) chosen = 2 * k;
            if (key == static_cast<char32_t>(kPieceLetters[k] - 'A' + 'a')) chosen = 2 * k + 1;
        }
        if (chosen < 0) return false;
        OnPieceMouseDown(chosen, forms::kLeftButton, 0, 0, 0);
    }
    OnSquareMouseDown(Board.picBoard.CursorSquare(), forms::kLeftButton, 0, 0, 0);
    return true;
}

void MainWindow::OnClearBoard() {
    session_.ClearSetupBoard();
    Board.PaintSquares(state_.SetupPosition);
    lblMsg.SetCaption("");
    for (forms::CheckBox* box : {&Setup.chkWKKSide, &Setup.chkWKQSide, &Setup.chkBKKSide, &Setup.chkBKQSide, &Setup.chkEnPassant})
        box->SetValue(0);
    Setup.ShowCastlingCaptions(state_.SetupPosition);
    Setup.cmdResume.SetFocus();
}

void MainWindow::OnResumeFromSetup() {
    position::PositionRecord p = state_.SetupPosition;
    position::SetKingSquares(p);
    p.SideToMove = Setup.optW2Move.Value() ? position::Side::White : position::Side::Black;
    p.Chess960 = Setup.chkChess960.Value() == 1;

    if (const std::string problem = position::SetupPositionProblem(p); !problem.empty()) {
        forms::MsgBox(problem, forms::kMbOkOnly);
        return;
    }

    if (Setup.chkEnPassant.Value() == 1) {
        const std::string& typed = Setup.txtEnPassant.Text();
        bool valid = false;
        if (typed.size() == 2) {
            const position::SquareLookup lookup = position::SquareFromName(typed);
            if (!lookup.ok()) forms::MsgBox(lookup.message, forms::kMbOkOnly);
            valid = lookup.ok() && position::EnPassantRankFits(typed, p.SideToMove);
        }
        if (!valid) {
            forms::MsgBox(kEnPassantMessage, forms::kMbOkOnly);
            return;
        }
        p.EnPassantSquare = {typed[0], typed[1]};
    } else {
        p.EnPassantSquare = {'-', ' '};
    }

    forms::CheckBox* boxes[4] = {&Setup.chkWKKSide, &Setup.chkWKQSide, &Setup.chkBKKSide, &Setup.chkBKQSide};
    for (int b = 0; b < 4; ++b) {
        if (!position::CastlingPairAtHome(p, b)) {
            boxes[b]->SetValue(0);
        } else if (boxes[b]->Value() != 1 &&
                   forms::MsgBox(kCastlingQuestions[b], forms::kMbYesNo) == forms::kIdYes) {
            boxes[b]->SetValue(1);
        }
    }
    for (int b = 0; b < 4; ++b)
        p.CastlingRights[b] = static_cast<std::int16_t>(boxes[b]->Value() == 1 ? -1 : 0);
    // A Chess960 right castles with the outermost rook on its side of the king.
    if (p.Chess960)
        position::SetOutermostCastlingRookFiles(p);
    else
        p.CastlingRookFiles = {7, 0, 7, 0};
    p.ShredderFen = false;
    p.HalfmoveClock = position::SetupHalfmoveClock(state_.PositionBuffers[1], p);
    p.FullmoveNumber = NumberAtStart(Setup.txtMoveNo.Text());
    position::SetLastMove(p, "");

    // The new game replaces whatever was shown before setup: an analysis ends, the PGN file
    // is closed, and the window is in entry mode.
    LeaveSetupMode();
    const platform::Status started = session_.StartGameFrom(p, true);
    WindowModeSwitch();
    // The labels take the position's own form (empty squares as the board shows them).
    PaintBoard();
    Moves.lblMovesLastMove.SetCaption("");
    ShowStartedGame(started);
}

}  // namespace ui
