#include "ui/explorer_panel.h"

#include "forms/application.h"
#include "forms/event.h"
#include "forms/message_box.h"
#include "ui/batch_input.h"

namespace ui {
namespace {

constexpr const char* kMovesHeading = "Move       Games White Draw Black  Elo  Year";
constexpr const char* kGamesHeading =
    "Game    White            Black            Result  Date       Event";

}  // namespace

ExplorerPanel::ExplorerPanel(core::Session& session, ExplorerActions actions)
    : frmExplorer("frmExplorer", kExplorerCaption),
      lblExplorerMoves("lblExplorerMoves", kMovesHeading),
      lblExplorerGames("lblExplorerGames", kGamesHeading),
      lblExplorerStatus("lblExplorerStatus"),
      lstExplorerMoves("lstExplorerMoves"),
      lstExplorerGames("lstExplorerGames"),
      cmdExplorerChoose("cmdExplorerChoose", "&Choose"),
      cmdExplorerMore("cmdExplorerMore", "&More games"),
      cmdExplorerFilter("cmdExplorerFilter", "&Find criteria"),
      cmdExplorerBack("cmdExplorerBack", "&Back"),
      cmdExplorerNext("cmdExplorerNext", "&Next"),
      cmdExplorerClose("cmdExplorerClose", "Close"),
      session_(session),
      actions_(std::move(actions)),
      explorer_(session.State()) {
    frmExplorer.SetGeometry(1, 0, 24, 80);
    lblExplorerMoves.SetGeometry(0, 1, 1, 76);
    lblExplorerMoves.SetUseMnemonic(false);
    lstExplorerMoves.SetGeometry(1, 1, 8, 76);
    lblExplorerGames.SetGeometry(10, 1, 1, 76);
    lblExplorerGames.SetUseMnemonic(false);
    lstExplorerGames.SetGeometry(11, 1, 7, 76);
    lblExplorerStatus.SetGeometry(19, 1, 1, 76);
    lblExplorerStatus.SetUseMnemonic(false);
    cmdExplorerChoose.SetGeometry(20, 1, 1, 10);
    cmdExplorerMore.SetGeometry(20, 13, 1, 14);
    cmdExplorerFilter.SetGeometry(20, 29, 1, 17);
    cmdExplorerBack.SetGeometry(20, 48, 1, 8);
    cmdExplorerNext.SetGeometry(20, 58, 1, 8);
    cmdExplorerClose.SetGeometry(20, 68, 1, 9);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &lblExplorerMoves, &lstExplorerMoves, &lblExplorerGames, &lstExplorerGames,
             &lblExplorerStatus, &cmdExplorerChoose, &cmdExplorerMore, &cmdExplorerFilter,
             &cmdExplorerBack, &cmdExplorerNext, &cmdExplorerClose})
        frmExplorer.Add(*c);
    cmdExplorerChoose.SetDefault(true);
    cmdExplorerClose.SetCancel(true);
    cmdExplorerChoose.Click = [this] { OnChoose(); };
    cmdExplorerClose.Click = [this] { frmExplorer.Hide(); };
    cmdExplorerMore.Click = [this] {
        if (firstGame_ + kExplorerGamesPage < view_.answer.gameCount)
            firstGame_ += kExplorerGamesPage;
        else
            firstGame_ = 0;
        Refresh();
    };
    cmdExplorerFilter.Click = [this] {
        if (!actions_.criteria) return;
        filtered_ = !filtered_;
        firstGame_ = 0;
        Refresh();
    };
    auto stepper = [this](int direction) {
        return [this, direction] {
            if (!actions_.step) return;
            actions_.step(direction);
            firstGame_ = 0;
            Refresh();
            lstExplorerMoves.SetFocus();  // the next choice is most often a move from here
        };
    };
    cmdExplorerBack.Click = stepper(-1);
    cmdExplorerNext.Click = stepper(1);
    lstExplorerMoves.Activated = [this] { ChooseMove(); };
    lstExplorerGames.Activated = [this] { ChooseGame(); };
}

void ExplorerPanel::Run() {
    forms::Application* app = forms::Application::Current();
    exporting::OpeningBuildProgressFn progress;
    if (app) {
        progress = [this, app](const exporting::OpeningBuildProgress& p) {
            if (actions_.showProgress)
                actions_.showProgress("Explorer " + std::to_string(p.gamesRead) + "  Esc stops");
            app->Render();
            return KeepIndexBuilding(*app);
        };
    }
    const platform::Status ready = explorer_.Prepare(progress);
    if (actions_.showProgress) actions_.showProgress("");
    if (!ready.ok) {
        forms::MsgBox(ready.message, forms::kMbOkOnly, kExplorerCaption);
        return;
    }
    firstGame_ = 0;
    Refresh();
    lstExplorerMoves.SetFocus();
    frmExplorer.ShowModal();
}

void ExplorerPanel::Refresh() {
    const exporting::SelectionCriteria* criteria = filtered_ ? actions_.criteria : nullptr;
    auto looked = explorer_.Look(session_.State().PositionBuffers[1], firstGame_,
                                 kExplorerGamesPage, criteria);
    if (!looked.ok) {
        forms::MsgBox(looked.message, forms::kMbOkOnly, kExplorerCaption);
        view_ = {};
    } else {
        view_ = std::move(looked.value);
    }
    lstExplorerMoves.Fill(view_.moveRows);
    std::vector<std::string> games;
    for (const auto& g : view_.gameRows) games.push_back(g.text);
    lstExplorerGames.Fill(std::move(games));
    const std::int64_t count = view_.answer.gameCount;
    std::string status = count == 0 ? "No game of the file reached this position"
                                    : std::to_string(count) + (count == 1 ? " game" : " games") +
                                          " reached this position";
    if (count > kExplorerGamesPage) {
        status += "; games " + std::to_string(firstGame_ + 1) + "-" +
                  std::to_string(std::min<std::int64_t>(count, firstGame_ + kExplorerGamesPage)) +
                  " listed";
    }
    if (criteria) status += " (Find criteria applied)";
    if (view_.answer.collided) status += "; another position shares its key";
    lblExplorerStatus.SetCaption(status);
}

void ExplorerPanel::OnChoose() {
    if (lstExplorerGames.HasFocus())
        ChooseGame();
    else
        ChooseMove();
}

void ExplorerPanel::ChooseMove() {
    const int row = lstExplorerMoves.HighlightedRow();
    if (row < 0 || row >= static_cast<int>(view_.answer.moves.size())) return;
    const exporting::ExplorerMove& move = view_.answer.moves[static_cast<std::size_t>(row)];
    if (move.endedHere) return;
    const auto squares =
        core::OpeningExplorer::MoveSquares(session_.State().PositionBuffers[1], move.san);
    if (!squares || !actions_.playMove || !actions_.playMove(squares->first, squares->second))
        return;
    firstGame_ = 0;
    Refresh();
}

void ExplorerPanel::ChooseGame() {
    const int row = lstExplorerGames.HighlightedRow();
    if (row < 0 || row >= static_cast<int>(view_.gameRows.size())) return;
    const position::PositionRecord shown = session_.State().PositionBuffers[1];
    if (!actions_.showGame ||
        !actions_.showGame(view_.gameRows[static_cast<std::size_t>(row)].number))
        return;
    frmExplorer.Hide();
    if (const auto ply = explorer_.PlyOf(shown); ply && actions_.stepTo) actions_.stepTo(*ply);
}

}  // namespace ui
