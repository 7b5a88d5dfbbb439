#pragma once
// Testing one game against the selection criteria, and the position test that runs while a
// game's moves are replayed.
#include <cstdint>
#include <string_view>

#include "export/selection_criteria.h"
#include "pgn/replay.h"
#include "pgn/tag_reader.h"
#include "position/position_record.h"

namespace exporting {

// What the criteria read of a game: the header boxes, the selected result, the number of
// stored positions (LastPly, the start position included), the movetext box and whether the
// reference position occurred. The window fills it from its controls; a batch from the game
// as loaded. The views must outlive the test.
struct GameFacts {
    std::string_view White, Black, ECO, Date, WhiteELO, BlackELO;
    pgn::ResultOption Result = pgn::ResultOption::NoResult;
    std::int64_t LastPly = 1;
    std::string_view Movetext;
    bool PositionFound = false;
};

// The facts of a loaded game's header and movetext (LastPly and PositionFound to be set by
// the caller).
GameFacts FactsOf(const pgn::GameHeader& header, std::string_view movetext);

// True when the game meets every criterion that is on. The criteria are tried in a fixed order
// (result, player, ECO, date, White rating, Black rating, length, moves text, position) and
// the first that fails ends the test.
bool GameMatchesCriteria(const SelectionCriteria& criteria, const GameFacts& game);

// True when every square of `current` holds the same piece letter as `reference`, and where
// their colours differ the reference square is empty: empty squares match whatever colour they
// hold. Side to move, castling, en passant and the counters do not count.
bool PositionMatchesSearch(const position::PositionRecord& current,
                           const position::PositionRecord& reference);

// The position test after one move: sets `positionFound` when `current` (buffer 1) matches
// `reference` (buffer 3). Once found it stays found for the rest of the replay.
void CheckSearchPosition(const position::PositionRecord& current,
                         const position::PositionRecord& reference, bool& positionFound);

// The position test of the replay: after each move played it compares the position reached
// with the reference position, until one matches. The start position is never compared.
// Forwards every call to `next` (may be null), so it can sit in front of another visitor.
class SearchPositionCheck : public pgn::ReplayVisitor {
public:
    explicit SearchPositionCheck(const position::PositionRecord& reference,
                                 pgn::ReplayVisitor* next = nullptr)
        : reference_(reference), next_(next) {}

    // PositionFound: the reference position was reached in this replay.
    bool Found() const { return found_; }

    void OnStart(const position::PositionRecord& start) override;
    void OnMovePlayed(const position::PositionRecord& current, int ply) override;
    void OnCommentOpened(std::string_view pendingMoves, const position::PositionRecord& current) override;
    void OnCommentText(std::string_view text) override;
    void OnFinished(std::string_view pendingMoves, const position::PositionRecord& final) override;

private:
    const position::PositionRecord& reference_;
    pgn::ReplayVisitor* next_;
    bool found_ = false;
};

}  // namespace exporting
