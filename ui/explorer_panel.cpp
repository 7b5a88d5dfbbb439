/*
 * Shows which moves were played from the shown position and in which games, and lets the user play
 * such a move or open such a game. Follow is the centre: it runs after events and after the
 * panel's own actions, makes sure the index is ready, and calls Refresh when the position differs
 * from shown_. Refresh fills view_, from which the lists, buttons and status line are drawn and by
 * whose rows ChooseMove and ChooseGame find what was picked. note_ holds a message that replaces
 * the normal status, and firstGame_ is the start of the page of games. The main window is reached
 * through the ExplorerActions callbacks, each tested before use.
 */
#include "ui/explorer_panel.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/display_text.h"
#include "forms/message_box.h"
#include "ui/batch_input.h"
#include "ui/flag_guard.h"

namespace ui {
namespace {

// The header's place and, in PGN mode, the two rows below it beside the viewer controls.
constexpr int kPanelTop = 0, kPanelLeft = 26, kPanelWidth = 54;
constexpr int kTallHeight = 12, kShortHeight = 10;
constexpr int kInnerWidth = kPanelWidth - 2;

constexpr const char* kBrowseToShowGames = "A game is shown while the file is browsed";
constexpr const char* kMovesHeading = "Move       Games White Draw Black  Elo  Year";

// Row 0 is provisional: Place moves the buttons to the frame's last inner row, which depends on
// the mode.
void PlaceButton(forms::Frame& frame, forms::CommandButton& button, int left, int width) {
    button.SetGeometry(0, left, 1, width);
    button.SetTabStop(true);
    frame.Add(button);
}

// A game's row in the panel's 52 columns; each name is cut at a whole character of its own
// encoding, so a long name never splits a character or shifts the columns after it.
std::string GameRowText(const core::ExplorerGameRow& g) {
    // The fields take 7 + 14 + 14 + 7 + 4 = 46 cells and the four spaces make 50, which fits the
    // 52 columns; a wider field has two to spare.
    return forms::FitCells(std::to_string(g.number), 7) + " " + forms::FitCells(g.white, 14) +
           " " + forms::FitCells(g.black, 14) + " " + forms::FitCells(g.result, 7) + " " +
           forms::FitCells(g.year, 4);
}

}  // namespace

// Enter is used up even when no handler is set, while Left and Right go on to the list when
// Stepped is empty. Keys with Ctrl, Alt or Shift keep the list's own meaning.
bool ExplorerRows::HandleKey(const forms::Event& e) {
    if (e.kind == forms::Event::Kind::Key && !e.ctrl && !e.alt && !e.shift) {
        if (e.key == forms::kKeyEnter) {
            if (Activated) Activated();
            return true;
        }
        if ((e.key == forms::kKeyLeft || e.key == forms::kKeyRight) && Stepped) {
            Stepped(e.key == forms::kKeyLeft ? -1 : 1);
            return true;
        }
    }
    return forms::ListView::HandleKey(e);
}

ExplorerPanel::ExplorerPanel(forms::Form& form, core::Session& session, ExplorerActions actions)
    : fraExplorer("fraExplorer"),
      lblExplorerMoves("lblExplorerMoves", kMovesHeading),
      lblExplorerStatus("lblExplorerStatus"),
      lstExplorerMoves("lstExplorerMoves"),
      lstExplorerGames("lstExplorerGames"),
      cmdExplorerBack("cmdExplorerBack", "Back"),
      cmdExplorerNext("cmdExplorerNext", "Next"),
      cmdExplorerMore("cmdExplorerMore", "More"),
      cmdExplorerFilter("cmdExplorerFilter", "Filter"),
      cmdExplorerScan("cmdExplorerScan", "Scan"),
      form_(form),
      session_(session),
      actions_(std::move(actions)),
      explorer_(session.State()) {
    fraExplorer.SetCaption(kExplorerCaption);
    fraExplorer.SetVisible(false);
    form.Add(fraExplorer);
    lblExplorerMoves.SetUseMnemonic(false);
    lblExplorerStatus.SetUseMnemonic(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &lblExplorerMoves, &lstExplorerMoves, &lstExplorerGames, &lblExplorerStatus})
        fraExplorer.Add(*c);
    PlaceButton(fraExplorer, cmdExplorerBack, 0, 6);
    PlaceButton(fraExplorer, cmdExplorerNext, 7, 6);
    PlaceButton(fraExplorer, cmdExplorerMore, 14, 6);
    // Wider than the others because Refresh changes its caption to "All games".
    PlaceButton(fraExplorer, cmdExplorerFilter, 21, 11);
    PlaceButton(fraExplorer, cmdExplorerScan, 33, 6);
    Place();

    cmdExplorerBack.Click = [this] { Step(-1); };
    cmdExplorerNext.Click = [this] { Step(1); };
    cmdExplorerMore.Click = [this] {
        // Pages forward and wraps to the start after the last page. With pages of p games and 2p +
        // 1 games in all, firstGame_ runs 0, p, 2p and then 0 again.
        if (firstGame_ + kExplorerGamesPage < view_.answer.gameCount)
            firstGame_ += kExplorerGamesPage;
        else
            firstGame_ = 0;
        Refresh();
    };
    cmdExplorerFilter.Click = [this] { OnFilter(); };
    cmdExplorerScan.Click = [this] { OnScan(); };
    lstExplorerMoves.Activated = [this] { ChooseMove(); };
    lstExplorerGames.Activated = [this] { ChooseGame(); };
    lstExplorerMoves.Stepped = [this](int direction) { Step(direction); };
    lstExplorerGames.Stepped = [this](int direction) { Step(direction); };
}

// Inner rows from the top: heading, moves, games, status, buttons. Tall has 12 - 2 = 10 of them:
// moves in rows 1-4, games in 5-7, status in 8, buttons in 9. Short has 8: moves in 1-3, games in
// 4-5, status in 6, buttons in 7. The 3 taken off the games' height stands for the heading, status
// and button rows.
void ExplorerPanel::Place() {
    // PGN mode leaves the two rows under the header free beside the viewer controls: one more
    // row for each list there.
    const bool tall = actions_.tall && actions_.tall();
    const int height = tall ? kTallHeight : kShortHeight;
    const int inner = height - 2;
    const int moveRows = tall ? 4 : 3;
    fraExplorer.SetGeometry(kPanelTop, kPanelLeft, height, kPanelWidth);
    lblExplorerMoves.SetGeometry(0, 0, 1, kInnerWidth);
    lstExplorerMoves.SetGeometry(1, 0, moveRows, kInnerWidth);
    lstExplorerGames.SetGeometry(1 + moveRows, 0, inner - moveRows - 3, kInnerWidth);
    lblExplorerStatus.SetGeometry(inner - 2, 0, 1, kInnerWidth);
    for (forms::CommandButton* b : {&cmdExplorerBack, &cmdExplorerNext, &cmdExplorerMore,
                                    &cmdExplorerFilter, &cmdExplorerScan})
        b->SetTop(inner - 1);
}

void ExplorerPanel::Toggle() {
    if (on_) {
        Close();
        return;
    }
    on_ = true;
    // Makes Follow look the position up even if it equals the one shown when the panel was last
    // open.
    looked_ = false;
    note_.clear();
    Place();
    // Emptied before Follow, which may first have to build an index; until then the rows of an
    // earlier position would stand there.
    lstExplorerMoves.Fill({});
    lstExplorerGames.Fill({});
    lblExplorerStatus.SetCaption("");
    fraExplorer.SetVisible(true);
    lstExplorerMoves.SetFocus();
    Follow();
}

void ExplorerPanel::Close() {
    // Asked before the frame is hidden, while the focus is still where the user left it. The main
    // window gets the focus back only if the panel had it.
    const bool hadFocus = HasFocusInside();
    on_ = false;
    fraExplorer.SetVisible(false);
    if (hadFocus && actions_.focusWindow) actions_.focusWindow();
}

// Climbs from the focused control through its parents, so a list or button in the frame counts as
// inside; with no focused control the loop does not run and the answer is false.
bool ExplorerPanel::HasFocusInside() const {
    const forms::Control* focused = form_.ActiveControl();
    for (const forms::Control* c = focused; c; c = c->Parent())
        if (c == &fraExplorer) return true;
    return false;
}

// True means the key was used. Escape closes the panel only while the focus is inside it, so
// elsewhere in the window the key keeps its other uses.
bool ExplorerPanel::OnKey(const forms::Event& e) {
    if (!on_ || e.kind != forms::Event::Kind::Key || e.key != forms::kKeyEscape || e.ctrl ||
        e.alt || e.shift || !HasFocusInside())
        return false;
    Close();
    return true;
}

// May take long, since Prepare runs here with its progress in the status line. On failure the
// panel is closed before the message box opens, so Follow, called again from the box's event loop,
// finds it off and returns.
bool ExplorerPanel::Ready() {
    if (explorer_.Ready()) return true;
    const platform::Status ready = explorer_.Prepare(Progress("Explorer index"));
    if (ready.ok) return true;
    Close();
    forms::MsgBox(ready.message, forms::kMbOkOnly, kExplorerCaption);
    return false;
}

void ExplorerPanel::Follow() {
    if (!on_ || busy_) return;
    // A read of the file or a message box below runs event loops that come back here.
    FlagGuard guard(busy_);
    const bool paused = actions_.paused && actions_.paused();
    Place();
    // Setup mode hides the frame but leaves on_ set, so the panel comes back by itself when that
    // mode ends.
    fraExplorer.SetVisible(!paused);
    if (paused) return;
    if (!explorer_.Ready()) {
        // Another file, or this one revised: its index first.
        looked_ = false;
        if (!Ready()) return;
    }
    // Keeps the many calls without a change cheap, and also keeps the page and the note the user
    // is looking at. A new position starts at the first page without a note.
    if (looked_ && session_.State().PositionBuffers[1] == shown_) return;
    firstGame_ = 0;
    note_.clear();
    Refresh();
}

// Without a running application the options carry no callback, so the work reports nothing.
// Otherwise the callback draws the window itself, because the event loop does not get its turn
// during the work, and its return value tells the work whether to go on.
exporting::OpeningBuildOptions ExplorerPanel::Progress(const std::string& what) {
    exporting::OpeningBuildOptions options;
    options.progressInterval = ProgressInterval;
    forms::Application* app = forms::Application::Current();
    if (!app) return options;
    options.progress = [this, app, what](const exporting::OpeningBuildProgress& p) {
        lblExplorerStatus.SetCaption(what + " " + std::to_string(p.gamesRead) + " of " +
                                     std::to_string(p.gameCount) + "  Esc stops");
        app->Render();
        return KeepIndexBuilding(*app);
    };
    return options;
}

// Does not check firstGame_ against the number of games, so callers set it to 0 whenever the
// position, the filter or the scan changes the set of games.
void ExplorerPanel::Refresh() {
    // Noted before the lookup, so a position whose lookup fails is not tried again on every event.
    shown_ = session_.State().PositionBuffers[1];
    looked_ = true;
    auto looked = explorer_.Look(shown_, firstGame_, kExplorerGamesPage);
    if (!looked.ok) {
        // Emptied so that no row of the previous position can be chosen under the new one.
        view_ = {};
        note_ = looked.message;
    } else {
        view_ = std::move(looked.value);
    }
    lstExplorerMoves.Fill(view_.moveRows);
    std::vector<std::string> games;
    for (const auto& g : view_.gameRows) games.push_back(GameRowText(g));
    lstExplorerGames.Fill(std::move(games));
    cmdExplorerScan.SetEnabled(view_.scanOffered);
    cmdExplorerMore.SetEnabled(view_.answer.gameCount > kExplorerGamesPage);
    cmdExplorerFilter.SetCaption(explorer_.Filtered() ? "All games" : "Filter");
    ShowStatus();
}

// A note wins over the counts. As an example, 120 games with pages of 50 and firstGame_ at 100
// give "120 games, 101-120": the minimum stops the range at the last game.
void ExplorerPanel::ShowStatus() {
    if (!note_.empty()) {
        lblExplorerStatus.SetCaption(note_);
        return;
    }
    const std::int64_t count = view_.answer.gameCount;
    std::string status;
    if (count == 0 && view_.scanOffered) {
        status = "No game has it in its first 80 plies: Scan for more";
    } else {
        status = std::to_string(count) + (count == 1 ? " game" : " games");
        if (count > kExplorerGamesPage)
            status += ", " + std::to_string(firstGame_ + 1) + "-" +
                      std::to_string(std::min<std::int64_t>(count, firstGame_ + kExplorerGamesPage));
        if (view_.scanned) status += ", all plies";
        if (view_.scanOffered) status += "; Scan for later plies";
        if (view_.filtered) status += " (Find criteria)";
    }
    lblExplorerStatus.SetCaption(status);
}

void ExplorerPanel::Step(int direction) {
    if (actions_.step) actions_.step(direction);
    // Follows at once, so the lists already match the new position when the key or click has been
    // handled.
    Follow();
}

void ExplorerPanel::ChooseMove() {
    const int row = lstExplorerMoves.HighlightedRow();
    // No highlighted row, or a row without an entry in the answer, does nothing.
    if (row < 0 || row >= static_cast<int>(view_.answer.moves.size())) return;
    const exporting::ExplorerMove& move = view_.answer.moves[static_cast<std::size_t>(row)];
    // This entry counts games that ended in the position, so there is no move to play.
    if (move.endedHere) return;
    // The SAN text is read against shown_, the position the rows belong to. `move` refers into
    // view_, which a Refresh replaces, so it must not be used once the move has been played.
    const auto squares = core::OpeningExplorer::MoveSquares(shown_, move.san);
    if (!squares || !actions_.playMove || !actions_.playMove(squares->first, squares->second))
        return;
    Follow();
}

void ExplorerPanel::ChooseGame() {
    const int row = lstExplorerGames.HighlightedRow();
    if (row < 0 || row >= static_cast<int>(view_.gameRows.size())) return;
    // A copy, because opening the game changes the position and a Follow on the way may overwrite
    // shown_ before PlyOf needs it.
    const position::PositionRecord shown = shown_;
    if (!actions_.showGame ||
        !actions_.showGame(view_.gameRows[static_cast<std::size_t>(row)].number)) {
        // An analysis or an entered game stays until it is left by its own command.
        if (!session_.State().PgnMode || session_.State().AnalysisMode) {
            note_ = kBrowseToShowGames;
            ShowStatus();
        }
        return;
    }
    // Goes to the ply at which the chosen game reaches the position looked up; if none is found,
    // the game stays where it was opened.
    if (const auto ply = explorer_.PlyOf(shown); ply && actions_.stepTo) actions_.stepTo(*ply);
    Follow();
    // Back to the list, so the next game can be picked with the keys.
    lstExplorerGames.SetFocus();
}

// One button for both directions: it drops the criteria when they are applied and applies them
// when they are not. Either way the set of games may differ, so paging starts again.
void ExplorerPanel::OnFilter() {
    note_.clear();
    if (explorer_.Filtered()) {
        explorer_.DropCriteria();
    } else if (actions_.criteria) {
        // A stopped or failed run leaves the lists unfiltered, and says why.
        const platform::Status applied =
            explorer_.ApplyCriteria(*actions_.criteria, Progress("Find criteria"));
        // Set before Refresh, which leaves the note alone unless the lookup itself fails.
        if (!applied.ok) note_ = applied.message;
    }
    firstGame_ = 0;
    Refresh();
}

// Scans for the position the lists show. Refresh then looks it up again, so games found by the
// scan enter the lists and the status; a scan that did not succeed leaves its message there
// instead.
void ExplorerPanel::OnScan() {
    if (!view_.scanOffered) return;
    note_.clear();
    const platform::Status scanned = explorer_.Scan(shown_, Progress("Scanning"));
    if (!scanned.ok) note_ = scanned.message;
    firstGame_ = 0;
    Refresh();
}

}  // namespace ui
