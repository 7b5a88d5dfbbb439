/*
 * Decides whether one game passes the selection criteria, working on views of the game's text plus
 * two values its caller supplies, LastPly and PositionFound. GameMatchesCriteria hands most of the
 * criteria that are on to the small helpers above it. The position criterion is settled earlier,
 * while the moves are replayed: SearchPositionCheck compares the positions reached and remembers a
 * hit, which has to be put into PositionFound before the criteria are tried.
 */
#include "export/game_matcher.h"

#include <algorithm>

namespace exporting {

namespace {

using pgn::ResultOption;

// Whether the first `n` bytes of `name` (all of it when shorter), in upper case, are `upper`:
// compared in place, as this runs for every game of a batch.
bool BeginsAs(std::string_view name, std::size_t n, std::string_view upper) {
    // PlayerMatches passes n as the length of `upper`, so a shorter name fails here and the loop
    // stays inside `name`: "Li" against "LIN" gives 2 != 3. An empty `upper` with n = 0 matches
    // every name. Only ASCII letters are folded, and `upper` must already be in upper case.
    if (std::min(name.size(), n) != upper.size()) return false;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const char c = name[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
    }
    return true;
}

bool ResultMatches(ResultChoice choice, ResultOption shown) {
    switch (choice) {
    case ResultChoice::WhiteWins: return shown == ResultOption::WhiteWins;
    case ResultChoice::BlackWins: return shown == ResultOption::BlackWins;
    case ResultChoice::Draw: return shown == ResultOption::Draw;
    case ResultChoice::NoResult: return shown == ResultOption::NoResult;
    case ResultChoice::Decisive:
        return shown == ResultOption::WhiteWins || shown == ResultOption::BlackWins;
    case ResultChoice::DrawOrNone:
        return shown == ResultOption::Draw || shown == ResultOption::NoResult;
    }
    // Reached only by a value outside the enumerators, which then matches no game.
    return false;
}

bool PlayerMatches(const SelectionCriteria& c, const GameFacts& game) {
    const std::size_t n = c.PlayerName.size();
    const std::size_t m = c.OpponentName.size();
    int side = 0;  // 1 the player is White, 2 Black; found on both sides counts as Black
    std::string_view opponent;
    if (BeginsAs(game.White, n, c.PlayerName)) {
        side = 1;
        opponent = game.Black;
    }
    // Tested even when White matched: a second match replaces `side` and `opponent` together, so
    // the two stay in step.
    if (BeginsAs(game.Black, n, c.PlayerName)) {
        side = 2;
        opponent = game.White;
    }
    switch (c.Colour) {
    case PlayerColour::Any: if (side == 0) return false; break;
    case PlayerColour::WhiteOnly: if (side != 1) return false; break;
    case PlayerColour::BlackOnly: if (side != 2) return false; break;
    }
    // The colour switch has ruled out side 0, so anything but 1 is Black here. For side 2,
    // LossesOnly therefore asks for WhiteWins.
    const ResultOption wins = side == 1 ? ResultOption::WhiteWins : ResultOption::BlackWins;
    const ResultOption losses = side == 1 ? ResultOption::BlackWins : ResultOption::WhiteWins;
    switch (c.PlayerOutcome) {
    case PlayerResult::Any: break;
    case PlayerResult::WinsOnly: if (game.Result != wins) return false; break;
    case PlayerResult::LossesOnly: if (game.Result != losses) return false; break;
    case PlayerResult::DrawsOrUnfinished:
        if (game.Result != ResultOption::Draw && game.Result != ResultOption::NoResult) return false;
        break;
    }
    // Only the side opposite the player is compared, so an opponent name that fits the player's
    // own side does not count.
    return c.OpponentName.empty() || BeginsAs(opponent, m, c.OpponentName);
}

// Byte-wise comparison by character code; a text that begins a longer one sorts first.
bool InTextRange(std::string_view text, std::string_view low, std::string_view high) {
    // Both ends are included. With B20 to B29, "B25" passes; with a high bound of "B2" it fails,
    // because the longer text sorts after its own beginning.
    return text.compare(low) >= 0 && text.compare(high) <= 0;
}

// A bound of 0 or less is no bound.
bool InRatingRange(std::string_view rating, std::int64_t low, std::int64_t high) {
    const std::int64_t r = LeadingNumber(rating);
    // The bounds themselves pass: with 2000 to 2200 a rating of 2200 is kept and 2201 is refused.
    if (low > 0 && r < low) return false;
    if (high > 0 && r > high) return false;
    return true;
}

}  // namespace

GameFacts FactsOf(const pgn::GameHeader& header, std::string_view movetext) {
    GameFacts facts;
    facts.White = header.White;
    facts.Black = header.Black;
    facts.ECO = header.ECO;
    facts.Date = header.Date;
    facts.WhiteELO = header.WhiteELO;
    facts.BlackELO = header.BlackELO;
    facts.Result = header.Result;
    facts.Movetext = movetext;
    return facts;
}

bool GameMatchesCriteria(const SelectionCriteria& c, const GameFacts& game) {
    if (c.ResultOn && !ResultMatches(c.Result, game.Result)) return false;
    if (c.PlayerOn && !PlayerMatches(c, game)) return false;
    if (c.EcoOn && !InTextRange(game.ECO, c.EcoLow, c.EcoHigh)) return false;
    if (c.DateOn && !InTextRange(game.Date, c.DateLow, c.DateHigh)) return false;
    if (c.WhiteEloOn && !InRatingRange(game.WhiteELO, c.WhiteEloLow, c.WhiteEloHigh)) return false;
    if (c.BlackEloOn && !InRatingRange(game.BlackELO, c.BlackEloLow, c.BlackEloHigh)) return false;
    if (c.PlyOn) {
        // LastPly includes the start position, so a game of 40 half-moves has 41: PlyLow 41 keeps
        // it and 42 refuses it. A PlyHigh of 0 or less sets no upper limit.
        if (game.LastPly < c.PlyLow) return false;
        if (c.PlyHigh > 0 && game.LastPly > c.PlyHigh) return false;
    }
    // The text is searched byte for byte, so letter case, spacing and line breaks must agree with
    // the movetext.
    if (c.MovesOn) {
        // An empty text is found in every movetext that is not empty.
        if (game.Movetext.empty() || game.Movetext.find(c.MovesText) == std::string_view::npos) {
            return false;
        }
    }
    // PositionFound starts as false, so a game whose replay did not run the position test fails
    // here.
    if (c.PositionOn && !game.PositionFound) return false;
    return true;
}

bool PositionMatchesSearch(const position::PositionRecord& current,
                           const position::PositionRecord& reference) {
    for (int k = 0; k < 64; ++k) {
        const position::SquareEntry& a = current.Squares[k];
        const position::SquareEntry& b = reference.Squares[k];
        if (a.Piece != b.Piece) return false;
        // The pieces are equal by now, so looking at one of them tells whether both squares are
        // empty. A white and a black knight differ; two empty squares with different colours do
        // not.
        if (a.Colour != b.Colour && b.Piece != ' ') return false;
    }
    return true;
}

void CheckSearchPosition(const position::PositionRecord& current,
                         const position::PositionRecord& reference, bool& positionFound) {
    if (!positionFound && PositionMatchesSearch(current, reference)) positionFound = true;
}

void SearchPositionCheck::OnStart(const position::PositionRecord& start) {
    // Clearing the flag lets one object serve several replays. A game without moves leaves it
    // false, even when it starts from the reference position.
    found_ = false;
    if (next_) next_->OnStart(start);
}

void SearchPositionCheck::OnMovePlayed(const position::PositionRecord& current, int ply) {
    // Done before forwarding, so Found already includes this move while `next_` handles it.
    CheckSearchPosition(current, reference_, found_);
    if (next_) next_->OnMovePlayed(current, ply);
}

void SearchPositionCheck::OnCommentOpened(std::string_view pendingMoves,
                                          const position::PositionRecord& current) {
    if (next_) next_->OnCommentOpened(pendingMoves, current);
}

void SearchPositionCheck::OnCommentText(std::string_view text) {
    if (next_) next_->OnCommentText(text);
}

void SearchPositionCheck::OnFinished(std::string_view pendingMoves,
                                     const position::PositionRecord& final) {
    if (next_) next_->OnFinished(pendingMoves, final);
}

}  // namespace exporting
