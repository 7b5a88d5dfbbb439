#pragma once
// The opening explorer of the open PGN file, as the window sees it: the index opened from the
// cache (or built first, with progress), the table of moves and the page of games for the
// shown position, an optional filter by the Find criteria, the move a table row names, and the
// ply of the shown game at which a position stands.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "export/opening_index.h"
#include "export/opening_index_build.h"
#include "export/selection_criteria.h"
#include "platform/result.h"
#include "position/position_record.h"

namespace core {

// One game of the games list, as its row shows it.
struct ExplorerGameRow {
    std::int64_t number = 0;
    std::string text;  // number, White, Black, result, date, event
};

struct ExplorerView {
    exporting::ExplorerAnswer answer;
    std::vector<std::string> moveRows;  // one per line of answer.moves
    std::vector<ExplorerGameRow> gameRows;
};

class OpeningExplorer {
  public:
    explicit OpeningExplorer(const AppState& state) : state_(state) {}

    // The index of the open PGN file, from the cache when it holds a good one, else built
    // (progress may stop it). Nothing is done when it is open for the file as it is now.
    platform::Status Prepare(const exporting::OpeningBuildProgressFn& progress);
    bool Ready() const;

    // The table and the games from `firstGame` on (at most `pageSize`) for `shown`; with
    // `criteria`, only the games that meet them count.
    platform::Result<ExplorerView> Look(const position::PositionRecord& shown,
                                        std::int64_t firstGame, int pageSize,
                                        const exporting::SelectionCriteria* criteria) const;

    // The from and to squares of the move that `san` names in `shown`.
    static std::optional<std::pair<int, int>> MoveSquares(const position::PositionRecord& shown,
                                                          const std::string& san);
    // The first ply of the position store at which `target` stands, if any.
    std::optional<int> PlyOf(const position::PositionRecord& target) const;

    // The text of a moves-table row: SAN, games, White / draws / Black in percent, average
    // rating, latest year.
    static std::string MoveRow(const exporting::ExplorerMove& move);

  private:
    const AppState& state_;
    exporting::OpeningIndex index_;
    platform::FileStamp openFor_;
};

}  // namespace core
