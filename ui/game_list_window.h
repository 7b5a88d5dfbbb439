#pragma once
// File > Game List: the games of the open file in a list window, one row each (number,
// White, Black, result, date, event, ECO, moves). Only the rows shown are read, from the index
// and the file, so a file of any size opens its list at once. Up/Down, PageUp/PageDown (a
// page), Home/End move; typing a name jumps to the next game with a player of that name;
// "Only Find matches" lists just the games the Find criteria match, found page by page;
// Enter or a double click shows the chosen game.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/game_list.h"
#include "export/selection_criteria.h"
#include "forms/command_button.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/option_button.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace ui {

inline constexpr const char* kGameListCaption = "Game List";
inline constexpr int kGameListRows = 18;

// The rows of the list and its keys.
class GameListGrid : public forms::Control {
  public:
    explicit GameListGrid(std::string name = "grdGames") : forms::Control(std::move(name)) {}

    // The list's entries and the row of each (entry 1.. of `count`).
    void SetSource(std::int64_t count, std::function<core::GameListRow(std::int64_t entry)> row);
    core::GameListPaging& Paging() { return paging_; }
    const core::GameListPaging& Paging() const { return paging_; }

    std::function<void()> Chosen;                   // Enter or a double click
    std::function<void(const std::string&)> Typed;  // the name typed so far
    std::function<void()> Moved;                    // the chosen entry changed
    // Before a page is shown: the list may grow to hold `entries` (matches found on demand).
    std::function<void(std::int64_t entries)> Need;

    void Draw(forms::Painter& p) const override;
    bool AcceptsFocus() const override { return true; }
    bool HandleKey(const forms::Event& e) override;
    void HandleMouse(const forms::Event& e, int x, int y) override;
    // Letters typed while a search ran, added to the name.
    void TypeMore(const std::string& more);

  private:
    const core::GameListRow& RowOf(std::int64_t entry) const;

    core::GameListPaging paging_{0, kGameListRows};
    std::function<core::GameListRow(std::int64_t)> row_;
    mutable std::unordered_map<std::int64_t, core::GameListRow> cache_;
    std::string typed_;
};

class GameListWindow {
  public:
    GameListWindow(const platform::ByteFile& pgnFile, const platform::RecordFile& index);

    // Shows the list of the file's `count` games on game `shown`; the Find `criteria` filter
    // it when asked. Returns the game to show, or 0 when the window was closed without one.
    std::int64_t ShowList(std::int64_t count, std::int64_t shown,
                          const exporting::SelectionCriteria& criteria);

    forms::Form GameList;
    forms::Label lblHeadings;
    GameListGrid grdGames;
    forms::Label lblFind;
    forms::CheckBox chkFindOnly;
    forms::CommandButton cmdShowGame;
    forms::CommandButton cmdClose;

  private:
    void Refill();
    std::int64_t GameOf(std::int64_t entry) const;
    void FindMatchesUpTo(std::int64_t entries);

    const platform::ByteFile& pgnFile_;
    const platform::RecordFile& index_;
    std::int64_t count_ = 0;
    const exporting::SelectionCriteria* criteria_ = nullptr;
    std::vector<std::int64_t> matches_;
    bool matchesComplete_ = false;
    std::int64_t result_ = 0;
    std::string typedAhead_;  // letters typed while a player search ran
};

}  // namespace ui
