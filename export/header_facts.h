#pragma once
// The facts the tag criteria read (players, ratings, date, ECO, result), taken from a game's
// header lines where they stand, without building the game's header: a batch whose criteria
// read nothing else tests most games without a copy of any of their text.
#include <string>
#include <string_view>
#include <vector>

#include "export/game_matcher.h"

namespace exporting {

// The values that had to be copied (those with escapes), for the views of the facts.
struct HeaderSpill {
    std::string White, Black, ECO, Date, WhiteELO, BlackELO;
};

// The header fields of `lines` (one game's lines) as pgn::SplitGameLines reads them: the same
// header lines, the same cut of each, a later tag of a name winning over an earlier one. The
// movetext, LastPly and PositionFound are left empty. The views point into `lines` and
// `spill`.
GameFacts HeaderFactsInPlace(const std::vector<std::string>& lines, HeaderSpill& spill);

}  // namespace exporting
