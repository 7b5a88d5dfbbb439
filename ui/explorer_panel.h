#pragma once
// View > Opening Explorer: a panel of the main window over the header's place. For the
// position the window shows it lists the moves the open file's games played from it (games,
// White / draws / Black in percent, average rating of the mover, latest year; most games first)
// and the games that reached it, a page at a time. The window stays live under it: stepping
// through the game with the window's own keys and buttons (or Back and Next here, or Left and
// Right in its lists) and playing moves on the board update it after every event. Enter or a
// double click on a move plays it as move entry would (a PGN game is analysed from here); on a
// game it shows that game at that position. Where the index (the first 80 half-moves of every
// game) may miss the position, Scan reads the file's games for it; the Find criteria can be
// applied to both lists. The first use on a file builds the index. Every read of the file shows
// its progress on the panel's message line, and Esc stops it. F7 opens and closes the panel,
// and so does Esc while it has the focus.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/opening_explorer.h"
#include "core/session.h"
#include "export/selection_criteria.h"
#include "forms/command_button.h"
#include "forms/event.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/list_view.h"
#include "forms/menu.h"

namespace ui {

inline constexpr const char* kExplorerCaption = "Opening Explorer";
inline constexpr int kExplorerGamesPage = 200;

// A list of the panel: Enter or a double click chooses the row, Left and Right step through
// the shown game.
class ExplorerRows : public forms::ListView {
  public:
    explicit ExplorerRows(std::string name) : forms::ListView(std::move(name)) {}
    void Fill(std::vector<std::string> rows) {
        SetRows(std::move(rows));
        Highlight(RowCount() > 0 ? 0 : -1);
    }
    bool HandleKey(const forms::Event& e) override;
    std::function<void()> Activated;
    std::function<void(int direction)> Stepped;

  protected:
    void OnActivate(int) override {
        if (Activated) Activated();
    }
};

// What the explorer asks of the main window.
struct ExplorerActions {
    std::function<bool(position::Square from, position::Square to)> playMove;  // false when not played
    std::function<bool(std::int64_t game)> showGame;  // shows the game; false when it was not
    std::function<void(int ply)> stepTo;              // shows a ply of the shown game
    std::function<void(int direction)> step;          // one position back (-1) or on (1)
    std::function<bool()> paused;                     // setup mode: the panel hides
    std::function<bool()> tall;                       // PGN mode: two more rows are free below
    std::function<void()> focusWindow;                // the focus back to the window's own controls
    const exporting::SelectionCriteria* criteria = nullptr;  // the Find criteria
};

class ExplorerPanel {
  public:
    // Adds the frame to `form` (hidden; on top of what is there).
    ExplorerPanel(forms::Form& form, core::Session& session, ExplorerActions actions);
    ExplorerPanel(const ExplorerPanel&) = delete;
    ExplorerPanel& operator=(const ExplorerPanel&) = delete;

    // F7 and the menu item: opens the panel (building the index first when needed), or
    // closes it.
    void Toggle();
    void Close();
    bool On() const { return on_; }
    // After every event: the panel takes its place for the mode and, when the shown position
    // or the file changed, follows it.
    void Follow();
    // Esc while a control of the panel has the focus closes it; true when the key was used.
    bool OnKey(const forms::Event& e);

    // How often a read of the file shows its progress and looks for Esc; tests make it 0.
    std::chrono::milliseconds ProgressInterval{100};

    forms::Frame fraExplorer;
    forms::Label lblExplorerMoves, lblExplorerStatus;
    ExplorerRows lstExplorerMoves, lstExplorerGames;
    forms::CommandButton cmdExplorerBack, cmdExplorerNext, cmdExplorerMore, cmdExplorerFilter,
        cmdExplorerScan;

  private:
    // Builds the index when the file has none for its present state; false (after a message)
    // when there is none.
    bool Ready();
    void Place();
    void Refresh();
    void ShowStatus();
    void Step(int direction);
    void ChooseMove();
    void ChooseGame();
    void OnFilter();
    void OnScan();
    // A read of the file with its progress on the message line:
    // "<what> <games read> of <games>  Esc stops".
    exporting::OpeningBuildOptions Progress(const std::string& what);
    bool HasFocusInside() const;

    forms::Form& form_;
    core::Session& session_;
    ExplorerActions actions_;
    core::OpeningExplorer explorer_;
    core::ExplorerView view_;
    std::int64_t firstGame_ = 0;
    bool on_ = false;
    bool busy_ = false;  // Follow is running
    bool looked_ = false;  // shown_ holds the position the lists are for
    position::PositionRecord shown_;
    std::string note_;  // what the last read of the file ended with, until the position changes
};

}  // namespace ui
