/*
 * Answers what was played from a position, out of an index of the open PGN file or out of a scan
 * of its games. Prepare opens the index and records the file's stamp; Scan and ApplyCriteria
 * refuse to work until that stamp matches the file. Look then builds the view, preferring a scan
 * held for the same position over the index and passing both the filter from ApplyCriteria. Scan
 * results and matches refer to games by number, so Prepare discards them when it reopens the
 * index.
 */
#include "core/opening_explorer.h"

#include <cstdio>

#include "core/file_locations.h"
#include "export/opening_cache.h"
#include "export/opening_game.h"
#include "pgn/game_index.h"
#include "pgn/game_text.h"
#include "pgn/position_store.h"
#include "position/legal_moves.h"
#include "position/position_key.h"

namespace core {
namespace {

// Adding half of the whole rounds to nearest: 2 of 3 gives (200 + 1) / 3 = 67. Each share is
// rounded alone, so three equal thirds show 33 each and total 99. No games gives 0 instead of a
// division by zero.
int Percent(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<int>((part * 100 + whole / 2) / whole) : 0;
}

}  // namespace

platform::Status OpeningExplorer::Prepare(const exporting::OpeningBuildOptions& options) {
    if (!state_.PgnFile.IsOpen()) return platform::Failure{"No PGN file is open."};
    platform::FileStamp now;
    if (!state_.PgnFile.Stamp(now)) return platform::Failure{state_.PgnFile.LastError()};
    // An unchanged stamp keeps the open index, and with it any scan and criteria, so repeated
    // calls are cheap.
    if (index_.IsOpen() && now == openFor_) return {};
    std::string cache = FindCacheDirectory();
    const std::string fallback = state_.GameIndexPath + ".explorer";
    // With no cache directory for the user, the index goes to a directory named after the game
    // index file's path.
    if (cache.empty()) cache = fallback + ".d";
    auto opened = exporting::OpenOpeningIndex(cache, fallback, state_.PgnFile, state_.GameIndexFile,
                                              index_, options);
    if (!opened.ok) return platform::Failure{opened.message};
    // Recorded only after the index has opened; if opening fails for a changed file, the old stamp
    // stays and Ready keeps answering false.
    openFor_ = now;
    // What was read of the file before does not hold for it as it is now.
    haveScan_ = false;
    scannedGames_.clear();
    DropCriteria();
    return {};
}

// Holds one scan at a time, tagged with its position's key so that Look can tell whether it
// applies. A failed scan leaves the previous one in place.
platform::Status OpeningExplorer::Scan(const position::PositionRecord& shown,
                                       const exporting::OpeningBuildOptions& options) {
    if (!Ready()) return platform::Failure{"No PGN file is open."};
    const position::PositionKey key = position::KeyOfPosition(shown);
    auto games = exporting::ScanGamesForPosition(state_.PgnFile, state_.GameIndexFile, key, options);
    if (!games.ok) return platform::Failure{games.message};
    haveScan_ = true;
    scannedKey_ = key;
    scannedGames_ = std::move(games.value);
    return {};
}

// Tells whether a scan could find more than the index did. White to move at move 1 is ply 0 and
// Black to move at move 12 is (12 - 1) * 2 + 1 = 23; a position deeper than kExplorerPlies
// qualifies even when the index knows it.
bool OpeningExplorer::MayLiePastIndex(const position::PositionRecord& shown,
                                      const exporting::ExplorerAnswer& indexed) {
    // The half-moves from the standard start to this position, by its move number.
    const std::int64_t ply = (shown.FullmoveNumber - 1) * 2 + (shown.SideToMove == position::Side::Black ? 1 : 0);
    return !indexed.found || ply > exporting::kExplorerPlies;
}

platform::Status OpeningExplorer::ApplyCriteria(const exporting::SelectionCriteria& criteria,
                                                const exporting::OpeningBuildOptions& options) {
    // Dropped before the first check, so that a failure below does not leave the earlier criteria
    // filtering under the new request.
    DropCriteria();
    if (!Ready()) return platform::Failure{"No PGN file is open."};
    if (!exporting::AnyCriterionOn(criteria))
        return platform::Failure{"No Find criteria are set (View > Find Game)."};
    auto matches =
        exporting::MatchGamesToCriteria(state_.PgnFile, state_.GameIndexFile, criteria, options);
    if (!matches.ok) return platform::Failure{matches.message};
    matches_ = std::move(matches.value);
    // Set only once matches_ holds the new answer, since Filter relies on the two agreeing.
    filtered_ = true;
    return {};
}

// The returned function captures this object and reads matches_ at each call, so it must not
// outlive the explorer. Game numbers start at 1 and the vector at 0: game 1 reads element 0, and a
// number outside the vector is refused.
exporting::GameFilter OpeningExplorer::Filter() const {
    if (!filtered_) return {};
    return [this](std::int64_t game) {
        return game >= 1 && game <= static_cast<std::int64_t>(matches_.size()) &&
               matches_[static_cast<std::size_t>(game - 1)];
    };
}

// Takes a fresh stamp on each call, so a file changed since Prepare is noticed here and Prepare
// has to run again.
bool OpeningExplorer::Ready() const {
    platform::FileStamp now;
    return index_.IsOpen() && state_.PgnFile.IsOpen() && state_.PgnFile.Stamp(now) &&
           now == openFor_;
}

std::string OpeningExplorer::MoveRow(const exporting::ExplorerMove& m) {
    char line[96];
    // The average is rounded to nearest: two ratings summing to 4801 give (4801 + 1) / 2 = 2401. A
    // dash stands for no ratings, which also avoids dividing by zero.
    const std::string rating =
        m.ratingCount > 0 ? std::to_string((m.ratingSum + m.ratingCount / 2) / m.ratingCount) : "-";
    const std::string year = m.latestYear > 0 ? std::to_string(m.latestYear) : "-";
    std::snprintf(line, sizeof line, "%-8s %7lld %3d%% %3d%% %3d%% %5s %5s",
                  m.endedHere ? "(ended)" : m.san.c_str(), static_cast<long long>(m.games),
                  Percent(m.whiteWins, m.games), Percent(m.draws, m.games),
                  Percent(m.blackWins, m.games), rating.c_str(), year.c_str());
    return line;
}

platform::Result<ExplorerView> OpeningExplorer::Look(const position::PositionRecord& shown,
                                                     std::int64_t firstGame, int pageSize) const {
    const exporting::GameFilter filter = Filter();
    const position::PositionKey key = position::KeyOfPosition(shown);
    ExplorerView view;
    view.filtered = filtered_;
    // A scan for another position is ignored but kept, so returning to its position uses it again.
    // A scan is offered only for an answer from the index.
    if (haveScan_ && key == scannedKey_) {
        view.answer = exporting::CountScannedGames(scannedGames_, firstGame, pageSize, filter);
        view.scanned = true;
    } else {
        auto answer = index_.Query(key, firstGame, pageSize, filter);
        if (!answer.ok) return platform::Failure{answer.message};
        view.answer = std::move(answer.value);
        view.scanOffered = MayLiePastIndex(shown, view.answer);
    }
    for (const auto& m : view.answer.moves) view.moveRows.push_back(MoveRow(m));
    for (std::int64_t n : view.answer.games) {
        ExplorerGameRow row;
        row.number = n;
        // A game that cannot be read still gets its row, with the number alone, so the rows stay
        // in step with the answer's games.
        if (const platform::Result<pgn::GameText> text =
                pgn::ReadIndexedGameText(state_.PgnFile, state_.GameIndexFile, n)) {
            const pgn::GameHeader& h = text.value.header;
            row.white = h.White;
            row.black = h.Black;
            row.result = h.ResultValue;
            row.year = h.Date.substr(0, 4);  // the year stands for the date in the narrow panel
        }
        view.gameRows.push_back(std::move(row));
    }
    return view;
}

// Finds the squares by trial: each legal move is made, its SAN is worked out from the positions
// before and after, and the first one equal to `san` wins. No match gives nothing.
std::optional<std::pair<position::Square, position::Square>> OpeningExplorer::MoveSquares(
    const position::PositionRecord& shown, const std::string& san) {
    position::PositionRecord work = shown;
    std::optional<std::pair<position::Square, position::Square>> found;
    const auto equals = san.find('=');
    position::ForEachLegalMove(shown, work,
                               [&](const position::Move& m, position::PositionRecord& made) {
                                   const int to = m.to.Index();
                                   // A pawn reaching its last rank becomes the piece the SAN names.
                                   if (equals != std::string::npos &&
                                       made.Squares[to].Piece == 'P' && equals + 1 < san.size())
                                       made.Squares[to].Piece = san[equals + 1];
                                   if (!found && exporting::SanBetween(shown, made) == san)
                                       found = std::make_pair(m.from, m.to);
                               });
    return found;
}

// Compares keys from ply 1 upwards, so a repeated position gives its earliest ply. A ply that
// cannot be read ends the search with nothing, even if a later one would match.
std::optional<int> OpeningExplorer::PlyOf(const position::PositionRecord& target) const {
    const position::PositionKey key = position::KeyOfPosition(target);
    pgn::FilePositionStore store(const_cast<platform::RecordFile&>(state_.PlyStoreFile));
    for (int ply = 1; ply <= state_.LastPly; ++ply) {
        position::PositionRecord p;
        if (!store.ReadPly(ply, p)) return std::nullopt;
        if (position::KeyOfPosition(p) == key) return ply;
    }
    return std::nullopt;
}

}  // namespace core
