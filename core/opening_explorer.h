#pragma once
// The opening explorer of the open PGN file, as the window sees it: the index opened from the
// cache (or built first, with progress), the table of moves and the page of games for the
// shown position, a scan of the file for a position that may lie past the index's depth, a
// filter by the Find criteria (the games that meet them found once, with progress), the move a
// table row names, and the ply of the shown game at which a position stands.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "export/opening_index.h"
#include "export/opening_index_build.h"
#include "export/opening_scan.h"
#include "export/selection_criteria.h"
#include "platform/result.h"
#include "position/position_record.h"
#include "position/square.h"

namespace core {

// One game of the games list: the tags its row shows, as the file holds them (empty when
// the game could not be read).
struct ExplorerGameRow {
    std::int64_t number = 0;
    std::string white, black, result, year;
};

struct ExplorerView {
    exporting::ExplorerAnswer answer;
    std::vector<std::string> moveRows;  // one per line of answer.moves
    std::vector<ExplorerGameRow> gameRows;
    bool scanned = false;      // the counts come from a scan of the file's games
    bool scanOffered = false;  // the index may miss games that reached the position later
    bool filtered = false;     // only the games that meet the Find criteria count
};

class OpeningExplorer {
  public:
    explicit OpeningExplorer(const AppState& state) : state_(state) {}

    // The index of the open PGN file, from the cache when it holds a good one, else built
    // (progress may stop it). Nothing is done when it is open for the file as it is now.
    platform::Status Prepare(const exporting::OpeningBuildOptions& options);
    bool Ready() const;

    // The table and the games from `firstGame` on (at most `pageSize`) for `shown`: from the
    // scan when the last scan was of this position, else from the index; with the criteria
    // applied, only the games that meet them count.
    platform::Result<ExplorerView> Look(const position::PositionRecord& shown,
                                        std::int64_t firstGame, int pageSize) const;

    // Reads every game of the file for `shown` at any depth; its counts then stand for the
    // position until another is scanned or the file changes. Progress may stop it.
    platform::Status Scan(const position::PositionRecord& shown,
                          const exporting::OpeningBuildOptions& options);
    // Whether the index may miss games that reached `shown`: it holds each game's first
    // kExplorerPlies half-moves, and the position is not in it or stands past that depth.
    static bool MayLiePastIndex(const position::PositionRecord& shown,
                                const exporting::ExplorerAnswer& indexed);

    // Finds the games that meet `criteria` (reading the file; progress may stop it) and counts
    // only those from now on. A stopped or failed run leaves the lists unfiltered.
    platform::Status ApplyCriteria(const exporting::SelectionCriteria& criteria,
                                   const exporting::OpeningBuildOptions& options);
    void DropCriteria() { matches_.clear(); filtered_ = false; }
    bool Filtered() const { return filtered_; }

    // The from and to squares of the move that `san` names in `shown`.
    static std::optional<std::pair<position::Square, position::Square>> MoveSquares(const position::PositionRecord& shown,
                                                          const std::string& san);
    // The first ply of the position store at which `target` stands, if any.
    std::optional<int> PlyOf(const position::PositionRecord& target) const;

    // The text of a moves-table row: SAN, games, White / draws / Black in percent, average
    // rating, latest year.
    static std::string MoveRow(const exporting::ExplorerMove& move);

  private:
    exporting::GameFilter Filter() const;

    const AppState& state_;
    exporting::OpeningIndex index_;
    platform::FileStamp openFor_;
    // The last scan: its position and the games that reached it.
    bool haveScan_ = false;
    position::PositionKey scannedKey_;
    std::vector<exporting::ScannedGame> scannedGames_;
    // The games that meet the applied criteria (entry n - 1 for game n).
    bool filtered_ = false;
    std::vector<bool> matches_;
};

}  // namespace core
