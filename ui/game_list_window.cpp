/*
 * Shows a pageable list of games and lets the user pick one, from the whole file or from the games
 * the Find criteria match. ShowList resets the state, fills the grid through Refill and runs the
 * window modally; the pick comes back in result_. The grid counts in entries, from 1 to the length
 * of the list, and GameOf turns an entry into a game number. The callbacks bound in the
 * constructor extend matches_ on demand and run the player search.
 */
#include "ui/game_list_window.h"

#include <algorithm>

#include "export/find_game.h"
#include "forms/application.h"
#include "forms/backend.h"
#include "ui/batch_input.h"
#include "ui/place_control.h"

namespace ui {
namespace {

// The list's columns: heading, first cell, width.
struct Column {
    const char* heading;
    int x, width;
};
// Each column starts one blank cell after the one before: 0 + 8 + 1 = 9, 9 + 14 + 1 = 24. The last
// ends at 73 + 5 = 78, the width the constructor gives the grid. Draw picks columns by position,
// so the order matters.
constexpr Column kColumns[] = {
    {"Game", 0, 8},   {"White", 9, 14},  {"Black", 24, 14}, {"Result", 39, 7},
    {"Date", 47, 10}, {"Event", 58, 10}, {"ECO", 69, 3},    {"Moves", 73, 5},
};
constexpr std::uint8_t kListFg = 0, kListBg = 15, kChosenFg = 15, kChosenBg = 1;

}  // namespace

// The cache has to go with the old source: once the filter changes, the same entry number can
// stand for another game. One line of the height is kept for the headings, so a grid 19 high pages
// by 18 rows.
void GameListGrid::SetSource(std::int64_t count,
                             std::function<core::GameListRow(std::int64_t entry)> row) {
    row_ = std::move(row);
    cache_.clear();
    paging_ = core::GameListPaging(count, Height() - 1);
}

// The reference stays good only until a later call or SetSource empties the cache. Emptying comes
// before the lookup, so a call never drops the row it returns. With 18 rows the limit is 144
// entries.
const core::GameListRow& GameListGrid::RowOf(std::int64_t entry) const {
    // Only a few pages are kept: the list itself is never held.
    if (cache_.size() > 8 * static_cast<std::size_t>(paging_.Rows())) cache_.clear();
    auto it = cache_.find(entry);
    if (it == cache_.end())
        it = cache_.emplace(entry, row_ ? row_(entry) : core::GameListRow{}).first;
    return it->second;
}

void GameListGrid::Draw(forms::Painter& p) const {
    p.Fill(0, 0, Width(), Height(), U' ', kListFg, kListBg);
    for (const Column& c : kColumns) p.Text(c.x, 0, c.heading, 1, kListBg, c.width);
    for (int r = 0; r < paging_.Rows(); ++r) {
        const std::int64_t entry = paging_.Top() + r;
        // A list shorter than the page leaves the remaining lines as blank background.
        if (entry > paging_.Count()) break;
        const core::GameListRow& row = RowOf(entry);
        const bool chosen = entry == paging_.Chosen();
        const std::uint8_t fg = chosen ? kChosenFg : kListFg, bg = chosen ? kChosenBg : kListBg;
        const int y = r + 1;
        if (chosen) p.Fill(0, y, Width(), 1, U' ', fg, bg);
        const std::string number = std::to_string(row.number);
        // Numbers are right-aligned by their length: 123 starts at cell 0 + 8 - 3 = 5.
        p.Text(kColumns[0].x + kColumns[0].width - static_cast<int>(number.size()), y, number, fg,
               bg);
        // An error text takes the place of the fields and may run from the White column to the
        // right edge; the game number stays visible.
        if (!row.error.empty()) {
            p.TextEllipsis(kColumns[1].x, y, row.error, fg, bg, Width() - kColumns[1].x);
            continue;
        }
        const std::string* fields[] = {&row.white, &row.black, &row.result,
                                       &row.date,  &row.event, &row.eco};
        // The fields stand in the order of columns 1 to 6, so a change to kColumns has to be
        // matched in this array.
        for (int f = 0; f < 6; ++f)
            p.TextEllipsis(kColumns[f + 1].x, y, *fields[f], fg, bg, kColumns[f + 1].width);
        const std::string moves = std::to_string(row.moves);
        p.Text(kColumns[7].x + kColumns[7].width - static_cast<int>(moves.size()), y, moves, fg,
               bg);
    }
}

// Returns true when the key was used. Moving keys run on to the common end, which drops the typed
// name; Enter and the typing keys return early and so keep it.
bool GameListGrid::HandleKey(const forms::Event& e) {
    if (e.ctrl || e.alt) return false;
    const std::int64_t before = paging_.Chosen();
    switch (e.key) {
        case forms::kKeyUp:
            paging_.Up();
            break;
        case forms::kKeyDown:
            // Need has to come before the move: a filtered list holds just the matches found so
            // far, and the next entry may not be among them yet.
            if (Need) Need(paging_.Chosen() + 1);
            paging_.Down();
            break;
        case forms::kKeyPageUp:
            paging_.PageUp();
            break;
        case forms::kKeyPageDown:
            // From Top 1 with 18 rows this asks for 37 entries, one past the end of the next page
            // (19 to 36).
            if (Need) Need(paging_.Top() + 2 * static_cast<std::int64_t>(paging_.Rows()));
            paging_.PageDown();
            break;
        case forms::kKeyHome:
            paging_.Home();
            break;
        case forms::kKeyEnd:
            // The last entry of a filtered list is known only after the rest of the file is
            // searched, hence -1 for all matches.
            if (Need) Need(-1);
            paging_.End();
            break;
        case forms::kKeyEnter:
            if (Chosen) Chosen();
            return true;
        case forms::kKeyBackspace:
            if (typed_.empty()) return true;
            typed_.pop_back();
            if (Typed) Typed(typed_);
            return true;
        default:
            if (e.key < 32 || e.key > 126) return false;
            typed_ += static_cast<char>(e.key);
            if (Typed) Typed(typed_);
            return true;
    }
    // A key that moves forgets the name being typed.
    typed_.clear();
    if (paging_.Chosen() != before && Moved) Moved();
    return true;
}

// Raises Typed once for the whole addition, so several letters start one new search, not one each.
void GameListGrid::TypeMore(const std::string& more) {
    typed_ += more;
    if (Typed) Typed(typed_);
}

void GameListGrid::HandleMouse(const forms::Event& e, int, int y) {
    if (e.action == forms::MouseAction::WheelUp || e.action == forms::MouseAction::WheelDown) {
        paging_.Choose(paging_.Chosen() + (e.action == forms::MouseAction::WheelUp ? -3 : 3));
        return;
    }
    if (y < 1 ||
        (e.action != forms::MouseAction::Press && e.action != forms::MouseAction::DoubleClick))
        return;
    const std::int64_t entry = paging_.Top() + y - 1;
    if (entry > paging_.Count()) return;
    // The entry is chosen before Chosen is raised, because the handler reads the choice from the
    // paging.
    paging_.Choose(entry);
    if (e.action == forms::MouseAction::DoubleClick && Chosen) Chosen();
}

// The file and the index are kept by reference and must outlive the window. All the grid's
// callbacks that do real work are bound here.
GameListWindow::GameListWindow(const platform::ByteFile& pgnFile, const platform::RecordFile& index)
    : GameList("GameList", kGameListCaption),
      lblHeadings("lblHeadings"),
      lblFind("lblFind"),
      chkFindOnly("chkFindOnly", "&Only Find matches"),
      cmdShowGame("cmdShowGame", "&Show Game"),
      cmdClose("cmdClose", "&Close"),
      pgnFile_(pgnFile),
      index_(index) {
    GameList.SetGeometry(1, 0, 24, 80);
    int tab = 0;
    grdGames.SetGeometry(0, 0, kGameListRows + 1, 78);
    grdGames.SetTabIndex(tab++);
    GameList.Add(grdGames);
    PlaceChoice(GameList, chkFindOnly, "&Only Find matches", 20, 0, 1, 22);
    chkFindOnly.SetTabIndex(tab++);
    PlaceLabel(GameList, lblFind, "", 20, 23, 1, 30);
    // A typed "&" is part of the name, not a shortcut mark.
    lblFind.SetUseMnemonic(false);
    PlaceButton(GameList, cmdShowGame, "&Show Game", 20, 54, 1, 12);
    cmdShowGame.SetTabIndex(tab++);
    PlaceButton(GameList, cmdClose, "&Close", 20, 67, 1, 10);
    cmdClose.SetTabIndex(tab++);
    cmdClose.SetCancel(true);  // Esc closes the list

    // Shared by Enter, double click and the Show Game button. An empty list has no game to give,
    // so the window stays open.
    const auto show = [this] {
        if (grdGames.Paging().Count() == 0) return;
        result_ = GameOf(grdGames.Paging().Chosen());
        GameList.Hide();
    };
    grdGames.Chosen = show;
    cmdShowGame.Click = show;
    cmdClose.Click = [this] { GameList.Hide(); };
    chkFindOnly.Click = [this] { Refill(); };
    grdGames.Need = [this](std::int64_t entries) {
        if (chkFindOnly.Value() == 0) return;
        FindMatchesUpTo(entries);
        // Only the count is updated; SetSource would build a new paging and throw away the cached
        // rows.
        grdGames.Paging().SetCount(static_cast<std::int64_t>(matches_.size()));
    };
    grdGames.Typed = [this](const std::string& typed) {
        lblFind.SetCaption(typed.empty() ? "" : "Player: " + typed);
        if (typed.empty()) return;
        const std::int64_t from = GameOf(grdGames.Paging().Chosen());
        forms::Application* app = forms::Application::Current();
        // Esc stops a long search through a big file; letters typed meanwhile go on the name.
        const std::int64_t game =
            core::FindPlayer(pgnFile_, index_, count_, from, typed, [this, app](std::int64_t) {
                if (!app) return true;
                for (;;) {
                    // Takes the waiting events one by one until none is left, then lets the search
                    // go on. Events other than keys and Quit are dropped; Quit is passed to the
                    // application and also ends the search.
                    const forms::Event e = app->GetBackend().NextEvent(0);
                    if (e.kind == forms::Event::Kind::None) return true;
                    if (e.kind == forms::Event::Kind::Quit) {
                        app->Dispatch(e);
                        return false;
                    }
                    if (e.kind != forms::Event::Kind::Key) continue;
                    if (e.key == forms::kKeyEscape) return false;
                    if (!e.ctrl && !e.alt && e.key >= 32 && e.key <= 126)
                        typedAhead_ += static_cast<char>(e.key);
                }
            });
        std::string more;
        // The letters are moved out first because TypeMore raises Typed and so enters this handler
        // again, which may collect new ones. Left in place, they would be added twice.
        more.swap(typedAhead_);
        if (game == 0) {
            lblFind.SetCaption("Player: " + typed + " (none further)");
        } else if (chkFindOnly.Value() == 0) {
            grdGames.Paging().Choose(game);
        } else {
            // The paging wants an entry, not a game: with matches 4, 9 and 15, game 9 is entry 2.
            const auto it = std::find(matches_.begin(), matches_.end(), game);
            if (it != matches_.end()) grdGames.Paging().Choose(it - matches_.begin() + 1);
        }
        if (!more.empty()) grdGames.TypeMore(more);
    };
}

// Unfiltered, entry and game number are the same. Filtered, entry 2 of the matches 4, 9 and 15 is
// game 9, and an entry outside the matches gives 0.
std::int64_t GameListWindow::GameOf(std::int64_t entry) const {
    if (chkFindOnly.Value() == 0) return entry;
    if (entry < 1 || entry > static_cast<std::int64_t>(matches_.size())) return 0;
    return matches_[static_cast<std::size_t>(entry - 1)];
}

void GameListWindow::FindMatchesUpTo(std::int64_t entries) {
    // Matches are found as far as the list is looked at; -1 finds them all.
    while (!matchesComplete_ && criteria_ &&
           (entries < 0 || static_cast<std::int64_t>(matches_.size()) < entries)) {
        // Each search resumes after the last match held, which keeps matches_ in file order.
        const std::int64_t after = matches_.empty() ? 0 : matches_.back();
        exporting::FindOptions options;
        if (forms::Application* app = forms::Application::Current())
            options.progress = [app](const exporting::BatchProgress&) {
                return KeepBatchRunning(*app);
            };
        const exporting::FindResult found =
            exporting::FindNextGame(*criteria_, pgnFile_, index_, after, options);
        // Tested before the empty result, so a stopped search is not taken for a finished one and
        // a later call can resume it.
        if (found.cancelled) break;  // Esc: the list holds the matches found so far
        if (found.found == 0) {
            // Remembered so that further moves at the end of the list do not search the rest of
            // the file again.
            matchesComplete_ = true;
            break;
        }
        matches_.push_back(found.found);
    }
}

// Fetches two pages of matches at first, 36 entries; the grid's Need callback brings in the rest.
void GameListWindow::Refill() {
    const bool findOnly = chkFindOnly.Value() != 0;
    if (findOnly) FindMatchesUpTo(2 * kGameListRows);
    const std::int64_t count = findOnly ? static_cast<std::int64_t>(matches_.size()) : count_;
    // Runs later, when a row is drawn, and so sees the matches added since.
    grdGames.SetSource(count, [this](std::int64_t entry) {
        return core::ReadGameListRow(pgnFile_, index_, GameOf(entry));
    });
    lblFind.SetCaption(findOnly && matches_.empty() ? "No game matches the Find criteria" : "");
    grdGames.SetFocus();
}

// The window can be shown repeatedly, so everything left from the last use is reset first. The
// criteria are kept by pointer and must live as long as the window is open.
std::int64_t GameListWindow::ShowList(std::int64_t count, std::int64_t shown,
                                      const exporting::SelectionCriteria& criteria) {
    count_ = count;
    criteria_ = &criteria;
    matches_.clear();
    matchesComplete_ = false;
    result_ = 0;
    chkFindOnly.SetValue(0);
    Refill();
    // Must follow Refill, whose new paging would lose the choice.
    grdGames.Paging().Choose(shown);
    GameList.ShowModal();
    return result_;
}

}  // namespace ui
