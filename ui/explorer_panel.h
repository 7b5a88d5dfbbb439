#pragma once
// View > Opening Explorer: for the position the main window shows, the moves the open file's
// games played from it (games, White / draws / Black in percent, average rating of the mover,
// latest year; most games first) and the games that reached it, a page at a time. Enter or a
// double click on a move plays it as move entry would (a PGN game is analysed from here) and
// the lists follow the new position; on a game it shows that game at that position and
// closes. Back and Next step through the shown game (or line) and the lists follow. The Find
// criteria can be applied to both lists. The first use on a file builds the index (the message line
// counts the games; Esc stops it).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/opening_explorer.h"
#include "core/session.h"
#include "export/selection_criteria.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/list_view.h"

namespace ui {

inline constexpr const char* kExplorerCaption = "Opening Explorer";
inline constexpr int kExplorerGamesPage = 200;

class ExplorerRows : public forms::ListView {
  public:
    explicit ExplorerRows(std::string name) : forms::ListView(std::move(name)) {}
    void Fill(std::vector<std::string> rows) {
        SetRows(std::move(rows));
        Highlight(RowCount() > 0 ? 0 : -1);
    }
    std::function<void()> Activated;

  protected:
    void OnActivate(int) override {
        if (Activated) Activated();
    }
};

// What the explorer asks of the main window.
struct ExplorerActions {
    std::function<bool(int from, int to)> playMove;        // plays it; false when it was not
    std::function<bool(std::int64_t game)> showGame;       // shows the game; false when it was not
    std::function<void(int ply)> stepTo;                   // shows a ply of the shown game
    std::function<void(int direction)> step;               // one position back (-1) or on (1)
    std::function<void(const std::string&)> showProgress;  // the build's progress line
    const exporting::SelectionCriteria* criteria = nullptr;  // the Find criteria
};

class ExplorerPanel {
  public:
    ExplorerPanel(core::Session& session, ExplorerActions actions);
    ExplorerPanel(const ExplorerPanel&) = delete;
    ExplorerPanel& operator=(const ExplorerPanel&) = delete;

    // Builds the index when needed and shows the explorer modally until it is closed.
    void Run();

    forms::Form frmExplorer;
    forms::Label lblExplorerMoves, lblExplorerGames, lblExplorerStatus;
    ExplorerRows lstExplorerMoves, lstExplorerGames;
    forms::CommandButton cmdExplorerChoose, cmdExplorerMore, cmdExplorerFilter, cmdExplorerBack,
        cmdExplorerNext, cmdExplorerClose;

  private:
    void Refresh();
    void OnChoose();
    void ChooseMove();
    void ChooseGame();

    core::Session& session_;
    ExplorerActions actions_;
    core::OpeningExplorer explorer_;
    core::ExplorerView view_;
    std::int64_t firstGame_ = 0;
    bool filtered_ = false;
};

}  // namespace ui
