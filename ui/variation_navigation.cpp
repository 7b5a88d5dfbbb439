// Side lines in PGN mode: the tree of the loaded game's moves, a click on any move of the
// moves box, the keys that enter a variation and come back from it, and the stepping inside
// a variation. Main-line positions are still shown from the position store (ShowPly); only
// the positions of variations are made from the tree.
#include <optional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/message_box.h"
#include "pgn/comment_text.h"
#include "pgn/nag_symbols.h"
#include "pgn/position_store.h"
#include "ui/main_window.h"
#include "ui/variation_list.h"
#include "ui/window_visibility.h"

namespace ui {
namespace {

void Beep() {
    if (forms::Application* app = forms::Application::Current()) app->Bell();
}

std::string Annotations(const pgn::TreeMove& move) {
    std::string out;
    for (std::uint16_t nag : move.nags) {
        if (nag == 0) break;
        if (!out.empty()) out += ' ';
        out += pgn::NagText(nag);
    }
    return out;
}

// "12. Nf3" or "12... Nf6": the move with the number of the position it was played in.
std::string MoveCaption(const pgn::TreeMove& move, position::Side sideThatMoved,
                        int fullmoveBefore) {
    return std::to_string(fullmoveBefore) +
           (sideThatMoved == position::Side::White ? ". " : "... ") + move.san;
}

}  // namespace

std::string PlaceCaption(const std::string& moveLabel, const std::string& annotations,
                         int number, int count, int depth, int width) {
    std::string head = moveLabel + (annotations.empty() ? "" : " " + annotations);
    if (number <= 0) return head;
    const std::string n = std::to_string(number), c = std::to_string(count),
                      d = std::to_string(depth);
    for (const std::string& place : {" (variation " + n + " of " + c + ", depth " + d + ")",
                                     " (" + n + " of " + c + ", depth " + d + ")"}) {
        if (static_cast<int>(head.size() + place.size()) <= width) return head + place;
    }
    return head;
}

void MainWindow::ShowPlace(const std::string& caption) {
    if (Variations.MovesCaption.empty()) Variations.MovesCaption = Moves.fraPGNMoves.Caption();
    Moves.fraPGNMoves.SetCaption(caption);
}

void MainWindow::RestorePlace() {
    if (Variations.MovesCaption.empty()) return;
    Moves.fraPGNMoves.SetCaption(Variations.MovesCaption);
    Variations.MovesCaption.clear();
}

void MainWindow::ResetVariationView() {
    RestorePlace();
    Variations = VariationView{};
}

bool MainWindow::VariationsShown() const {
    return session_.WalkableTree() != nullptr && VisibleInWindow(Moves.txtPGNMoves);
}

void MainWindow::MarkMainLinePly() {
    RestorePlace();
    session_.ShowMainLinePly();
    MarkShownMove();
}

void MainWindow::MarkShownMove() {
    const int m = session_.ShownMove();
    const pgn::GameTree* tree = session_.WalkableTree();
    if (m < 0 || tree == nullptr) {
        Moves.txtPGNMoves.SetMark(0, 0);
        // The start position has no move to mark: its part of the moves is the first lines.
        if (tree != nullptr) Moves.txtPGNMoves.SetTopRow(0);
        return;
    }
    const pgn::TreeMove& move = tree->Move(m);
    Moves.txtPGNMoves.SetMark(static_cast<int>(move.sanPos - 1),
                        static_cast<int>(move.textEnd - move.sanPos));
}

void MainWindow::ShowTreeMove(int m) {
    const pgn::GameTree& tree = session_.Game().Tree();
    const int p = session_.ShowTreeMove(m);
    if (p > 0) {
        // A main-line position: shown from the store, as the move scroll bar shows it (the
        // session is off the variation first, so the bar's change is no step inside it).
        if (Viewer.hscPGNMove.Value() != p)
            Viewer.hscPGNMove.SetValue(p);  // its Change shows the position
        else
            ShowPly(p);
        const std::string annotations = m >= 0 ? Annotations(tree.Move(m)) : "";
        if (!annotations.empty())
            ShowPlace(PlaceCaption(Viewer.lblPGNMove.Caption(), annotations, 0, 0, 0, PlaceWidth()));
        return;
    }
    const pgn::TreeMove& move = tree.Move(m);
    const pgn::TreeLine& line = tree.Line(move.line);
    Variations.BarValue = Viewer.hscPGNMove.Value();
    PaintBoard();
    lblMsg.SetCaption("");
    ShowPlace(PlaceCaption(Viewer.lblPGNMove.Caption(), Annotations(move), line.number,
                           tree.SiblingCount(move.line), line.depth, PlaceWidth()));
    MarkShownMove();

    if (mnuVHideAnnot.Checked()) return;
    // The comments before a line's first move, then the move's own.
    std::vector<std::size_t> braces;
    if (m == line.firstMove) braces = line.comments;
    braces.insert(braces.end(), move.comments.begin(), move.comments.end());
    pgn::JoinedComments shown =
        pgn::JoinComments(Moves.txtPGNMoves.Text(), braces).value_or(pgn::JoinedComments{});
    // The last move of a variation that stops early says why; that text is no comment.
    if (move.next == -1 && !line.error.empty()) {
        shown.text += (shown.text.empty() ? "" : "\r\n") + line.error;
        shown.lastBrace = 0;
    }
    if (shown.text.empty()) {
        if (fraAnnot.Visible()) fraAnnot.SetVisible(false);
        return;
    }
    ShowAnnotation(shown);
    fraAnnot.SetVisible(true);
}

int MainWindow::PlaceWidth() const { return Moves.fraPGNMoves.Width() - 4; }

void MainWindow::OnPgnMovesClick() {
    if (!VariationsShown()) return;
    const int m = session_.WalkableTree()->MoveAt(static_cast<std::size_t>(Moves.txtPGNMoves.SelStart()) + 1);
    if (m >= 0) ShowTreeMove(m);
}

void MainWindow::EnterVariation() {
    const pgn::GameTree& tree = session_.Game().Tree();
    const std::vector<int> lines = session_.VariationsAhead();
    if (lines.empty()) {
        Beep();
        return;
    }
    int chosen = 0;
    if (lines.size() > 1) {
        std::vector<std::string> rows;
        for (int l : lines) {
            std::string row;
            int shownMoves = 0;
            for (int k = tree.Line(l).firstMove; k != -1 && shownMoves < 4; k = tree.Move(k).next, ++shownMoves) {
                const position::PositionRecord before = tree.PositionAfter(tree.Move(k).parent);
                if (!row.empty()) row += ' ';
                // Black's move takes a number only at the start of the row.
                if (shownMoves == 0 || before.SideToMove == position::Side::White)
                    row += MoveCaption(tree.Move(k), before.SideToMove, before.FullmoveNumber);
                else
                    row += tree.Move(k).san;
            }
            if (row.empty()) row = tree.Line(l).error;
            rows.push_back(row);
        }
        VariationList list;
        chosen = list.Choose(rows);
        if (chosen < 0) return;
    }
    const pgn::TreeLine& line = tree.Line(lines[static_cast<std::size_t>(chosen)]);
    if (line.firstMove < 0) {
        // Its first move could not be played.
        forms::MsgBox(line.error, forms::kMbOkOnly);
        return;
    }
    ShowTreeMove(line.firstMove);
}

void MainWindow::LeaveVariation() {
    const std::optional<int> start = session_.VariationStart();
    if (!start) {
        Beep();
        return;
    }
    ShowTreeMove(*start);
}

void MainWindow::StepInVariation(int direction) {
    const std::optional<int> target = session_.StepInVariation(direction);
    if (!target) {
        Beep();
        return;
    }
    ShowTreeMove(*target);
}

bool MainWindow::StepVariationByBar() {
    if (Variations.SettingBar) return true;
    if (!session_.InVariation()) return false;
    const int step = Viewer.hscPGNMove.Value() - Variations.BarValue;
    if (step != 1 && step != -1) return false;
    // The bar stays where it was; the step is taken in the variation.
    Variations.SettingBar = true;
    Viewer.hscPGNMove.SetValue(Variations.BarValue);
    Variations.SettingBar = false;
    StepInVariation(step);
    return true;
}

bool MainWindow::OnVariationKey(const forms::Event& e) {
    if (e.kind != forms::Event::Kind::Key || e.alt || e.shift || !VariationsShown()) return false;
    forms::Control* focused = Annotrix.ActiveControl();
    const bool inTextBox = dynamic_cast<forms::TextBox*>(focused) != nullptr;
    if (e.ctrl) {
        // Ctrl+Left and Ctrl+Right stay word moves inside a text box.
        if (e.key == forms::kKeyDown || (e.key == forms::kKeyRight && !inTextBox)) {
            EnterVariation();
            return true;
        }
        if (e.key == forms::kKeyUp || (e.key == forms::kKeyLeft && !inTextBox)) {
            LeaveVariation();
            return true;
        }
        return false;
    }
    // Inside a variation the move scroll bar's arrows walk the variation.
    if (!session_.InVariation() || focused != &Viewer.hscPGNMove) return false;
    if (e.key == forms::kKeyLeft || e.key == forms::kKeyUp) {
        StepInVariation(-1);
        return true;
    }
    if (e.key == forms::kKeyRight || e.key == forms::kKeyDown) {
        StepInVariation(1);
        return true;
    }
    return false;
}

}  // namespace ui
