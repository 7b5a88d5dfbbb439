// Move entry on the board: the MouseDown of the 64 square labels. While a PGN game is browsed
// a click first offers an analysis; in setup mode it places a piece; otherwise it picks up a
// piece or completes the move of the piece picked up.
#include "ui/move_entry.h"

#include <string>

#include "forms/application.h"
#include "forms/message_box.h"
#include "position/legal_moves.h"
#include "position/move_execution.h"
#include "position/san.h"
#include "ui/main_window.h"
#include "ui/ply_store.h"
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

std::string NotYourMoveMessage(char side) { return std::string("It is not ") + side + "'s move!"; }

std::string PlacePieceMessage(const std::string& pieceCaption) {
    return "Place " + pieceCaption + " where?";
}

void AppendMoveText(std::string& text, const position::PositionRecord& before, int currentPly,
                    int lastPly, std::string_view san) {
    const bool opensText = text.empty();
    if (!opensText && text.back() != ' ') text += ' ';
    const std::string n = std::to_string(before.FullmoveNumber);
    std::string number;
    if (currentPly != lastPly) {
        // A new move from an earlier position starts a line of its own.
        if (!text.empty()) text += "\r\n";
        if (before.SideToMove == 'B') number = n + "... ";
    }
    if (before.SideToMove == 'W')
        number = n + ". ";
    else if (currentPly == 1 || opensText)
        number = n + "... ";  // Black's move opens the game or the analysis line
    text += number;
    text += san;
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
    const forms::Label& square = lblSquare[s];
    if (WithoutLeadingBlanks(square.Caption()).empty()) return;
    // The side of a piece is read back from the colour it is shown in.
    const char side = square.ForeColor() == state_.WhitePieceColor ? 'W' : 'B';
    if (side != state_.PositionBuffers[1].SideToMove) {
        lblMsg.SetCaption(NotYourMoveMessage(side));
        return;
    }
    state_.SelectedSquare = s;
    SetPointer(side == 'W' ? kPointerWhite : kPointerBlack);
    state_.PieceSelected = true;
    lblMsg.SetCaption(PlacePieceMessage(square.Caption()));
}

void MainWindow::CompleteMove(int to) {
    position::PositionBuffers& buffers = state_.PositionBuffers;
    const int from = state_.SelectedSquare;
    // The piece picked up must still be one of the side to move: a position shown since the
    // pick-up (a step back, another game) may hold anything on that square.
    const position::SquareEntry& mover = buffers[1].Squares[from];
    const int side = buffers[1].SideToMove == 'W' ? position::kWhite : position::kBlack;
    const bool stillThere = position::IsPieceLetter(mover.Piece) && mover.Colour == side;
    const int code = to == from || !stillThere ? position::kIllegal
                                                : position::TestMove(buffers, from, to);
    if (code == position::kIllegal) {
        OnCancelMove();
        return;
    }
    position::ApplyMove(buffers, from, to, code);
    if (!position::KingSafeAfterMove(buffers)) {
        forms::MsgBox(kKingInCheckMessage, forms::kMbOkOnly);
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        OnCancelMove();
        return;
    }

    SetPointer(kPointerDefault);
    if (position::FindPromotionSquare(buffers) >= 0 && !PromotePawnByPrompt(buffers)) {
        // No answer can come any more (the program is closing): the move is not made.
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        OnCancelMove();
        return;
    }

    const position::PositionRecord before = buffers[1];
    const std::string san = position::MoveToSan(buffers, from, to);
    std::string text = txtMoves.Text();
    AppendMoveText(text, before, state_.CurrentPly, state_.LastPly, san);
    position::SetLastMove(buffers[2], san);
    position::CopyPosition(buffers, position::kCopyWorkToCurrent);

    // The new position is stored before anything else changes, so that a failed write leaves
    // the game as it was.
    RecordFilePositionStore store(state_.AnalysisMode ? state_.AnalysisStoreFile
                                                      : state_.PlyStoreFile);
    if (!store.WritePly(state_.CurrentPly + 1, buffers[1])) {
        buffers[1] = before;
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        OnCancelMove();
        forms::MsgBox(store.LastError(), forms::kMbOkOnly, Annotrix.Caption());
        return;
    }
    state_.CurrentPly += 1;
    state_.LastPly = state_.CurrentPly;

    const position::GameEnd end = position::CheckGameEnd(buffers);
    state_.SideToMoveInCheck = end.sideToMoveInCheck;
    mnuVLegal.SetTag(end.legalMoves.text);
    text += end.suffix;
    txtMoves.SetText(text);
    lblMsg.SetCaption(end.message);
    txtMoves.SetSelStart(static_cast<int>(txtMoves.Text().size()));

    PaintBoard();
    state_.PieceSelected = false;
}

}  // namespace ui
