#include "core/opening_explorer.h"

#include <cstdio>

#include "core/file_locations.h"
#include "export/game_matcher.h"
#include "export/opening_cache.h"
#include "export/opening_game.h"
#include "pgn/game_index.h"
#include "pgn/game_text.h"
#include "pgn/position_store.h"
#include "position/legal_moves.h"
#include "position/position_key.h"

namespace core {
namespace {

std::string Cut(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

int Percent(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<int>((part * 100 + whole / 2) / whole) : 0;
}

}  // namespace

platform::Status OpeningExplorer::Prepare(const exporting::OpeningBuildProgressFn& progress) {
    if (!state_.PgnFile.IsOpen()) return platform::Failure{"No PGN file is open."};
    platform::FileStamp now;
    if (!state_.PgnFile.Stamp(now)) return platform::Failure{state_.PgnFile.LastError()};
    if (index_.IsOpen() && now == openFor_) return {};
    std::string cache = FindCacheDirectory();
    const std::string fallback = state_.GameIndexPath + ".explorer";
    if (cache.empty()) cache = fallback + ".d";
    exporting::OpeningBuildOptions options;
    options.progress = progress;
    auto opened = exporting::OpenOpeningIndex(cache, fallback, state_.PgnFile, state_.GameIndexFile,
                                              index_, options);
    if (!opened.ok) return platform::Failure{opened.message};
    openFor_ = now;
    return {};
}

bool OpeningExplorer::Ready() const {
    platform::FileStamp now;
    return index_.IsOpen() && state_.PgnFile.IsOpen() && state_.PgnFile.Stamp(now) &&
           now == openFor_;
}

std::string OpeningExplorer::MoveRow(const exporting::ExplorerMove& m) {
    char line[96];
    const std::string rating =
        m.ratingCount > 0 ? std::to_string((m.ratingSum + m.ratingCount / 2) / m.ratingCount) : "-";
    const std::string year = m.latestYear > 0 ? std::to_string(m.latestYear) : "-";
    std::snprintf(line, sizeof line, "%-8s %7lld %3d%% %3d%% %3d%% %5s %5s",
                  m.endedHere ? "(ended)" : m.san.c_str(), static_cast<long long>(m.games),
                  Percent(m.whiteWins, m.games), Percent(m.draws, m.games),
                  Percent(m.blackWins, m.games), rating.c_str(), year.c_str());
    return line;
}

platform::Result<ExplorerView> OpeningExplorer::Look(
    const position::PositionRecord& shown, std::int64_t firstGame, int pageSize,
    const exporting::SelectionCriteria* criteria) const {
    exporting::GameFilter filter;
    if (criteria) {
        filter = [this, criteria](std::int64_t game) {
            const platform::Result<pgn::GameText> text =
                pgn::ReadIndexedGameText(state_.PgnFile, state_.GameIndexFile, game);
            return text && exporting::GameMatchesCriteria(
                               *criteria, exporting::FactsOf(text.value.header, text.value.movetext));
        };
    }
    auto answer = index_.Query(position::KeyOfPosition(shown), firstGame, pageSize, filter);
    if (!answer.ok) return platform::Failure{answer.message};
    ExplorerView view;
    view.answer = std::move(answer.value);
    for (const auto& m : view.answer.moves) view.moveRows.push_back(MoveRow(m));
    for (std::int64_t n : view.answer.games) {
        ExplorerGameRow row{n, std::to_string(n)};
        if (const platform::Result<pgn::GameText> text =
                pgn::ReadIndexedGameText(state_.PgnFile, state_.GameIndexFile, n)) {
            const pgn::GameHeader& h = text.value.header;
            row.text = Cut(std::to_string(n), 7) + " " + Cut(h.White, 16) + " " + Cut(h.Black, 16) +
                       " " + Cut(h.ResultValue, 7) + " " + Cut(h.Date, 10) + " " + h.Event;
        }
        view.gameRows.push_back(std::move(row));
    }
    return view;
}

std::optional<std::pair<int, int>> OpeningExplorer::MoveSquares(
    const position::PositionRecord& shown, const std::string& san) {
    position::PositionRecord work = shown;
    std::optional<std::pair<int, int>> found;
    const auto equals = san.find('=');
    position::ForEachLegalMove(shown, work,
                               [&](const position::Move& m, position::PositionRecord& made) {
                                   const int to = m.to.Index();
                                   // A pawn reaching its last rank becomes the piece the SAN names.
                                   if (equals != std::string::npos &&
                                       made.Squares[to].Piece == 'P' && equals + 1 < san.size())
                                       made.Squares[to].Piece = san[equals + 1];
                                   if (!found && exporting::SanBetween(shown, made) == san)
                                       found = std::make_pair(m.from.Index(), to);
                               });
    return found;
}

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
