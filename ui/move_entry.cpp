// Move entry on the board: the MouseDown of the 64 square labels. While a PGN game is browsed
// a click first offers an analysis; in setup mode it places a piece; otherwise it picks up a
// piece or completes the move of the piece picked up.
#include "ui/move_entry.h"

#include <string>

#include "core/move_play.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "ui/main_window.h"
#include "ui/promotion_prompt.h"

namespace ui {
namespace {

constexpr int kPointerDefault = 0;
constexpr int kPointerWhite = 10;
constexpr int kPointerBlack = 12;

void SetPointer(int shape) {
    if (forms::Application* app = forms::Application::Current()) app->SetMousePointer(shape);
}

std::string WithoutLeadingBlanks(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

std::string NotYourMoveMessage(position::Side side) {
    return std::string("It is not ") + position::SideLetter(side) + "'s move!";
}

std::string PlacePieceMessage(const std::string& pieceCaption) {
    return "Place " + pieceCaption + " where?";
}

void MainWindow::OnSquareMouseDown(int index, int, int, int, int) {
    if (index < 0 || index > 63) return;
    if (state_.SetupMode) {
        lblMsg.SetCaption("");
        PlaceSetupPiece(index);
        return;
    }
    if (state_.PgnMode) {
        const int answer = forms::MsgBox(kAnalyzeQuestion, forms::kMbYesNo + forms::kMbDefaultButton2);
        if (answer != forms::kIdYes) return;
        if (!StartAnalysis()) return;
    }
    lblMsg.SetCaption("");
    if (state_.PieceSelected)
        CompleteMove(index);
    else
        PickUpPiece(index);
}

void MainWindow::PickUpPiece(int s) {
    const forms::Label& square = Board.lblSquare[s];
    if (WithoutLeadingBlanks(square.Caption()).empty()) return;
    // The side of a piece is the position's, whatever colours the settings draw the sides in.
    const position::SquareEntry& piece = state_.PositionBuffers[1].Squares[s];
    if (!position::IsPieceLetter(piece.Piece)) return;
    const position::Side side = piece.Colour;
    if (side != state_.PositionBuffers[1].SideToMove) {
        lblMsg.SetCaption(NotYourMoveMessage(side));
        return;
    }
    session_.PickUpPiece(position::Square(s));
    SetPointer(side == position::Side::White ? kPointerWhite : kPointerBlack);
    lblMsg.SetCaption(PlacePieceMessage(square.Caption()));
}

void MainWindow::CompleteMove(int to) {
    const core::MoveOutcome r =
        session_.PlayMove(state_.SelectedSquare, position::Square(to), PromotePawnByPrompt);
    switch (r.status) {
        case core::MoveStatus::NotLegal:
            OnCancelMove();
            lblMsg.SetCaption(r.message);
            return;
        case core::MoveStatus::NoPromotion:
            OnCancelMove();
            return;
        case core::MoveStatus::KingInCheck:
            forms::MsgBox(r.message, forms::kMbOkOnly);
            OnCancelMove();
            return;
        case core::MoveStatus::StoreFailed:
            OnCancelMove();
            forms::MsgBox(r.message, forms::kMbOkOnly, Annotrix.Caption());
            return;
        case core::MoveStatus::Played:
            break;
    }
    SetPointer(kPointerDefault);
    ShowEnteredMoves();
    lblMsg.SetCaption(r.gameEnd);
    if (r.result) Header.ShowResult(*r.result);
    Moves.txtMoves.SetSelStart(static_cast<int>(Moves.txtMoves.Text().size()));
    PaintBoard();
    session_.PutDownPiece();
}

}  // namespace ui
