#pragma once
// The short text header of the shown game: the players with their ratings, the event, the
// place and date, and the ECO code, one item a line, lines ending in CR LF.
#include <string>

#include "pgn/tag_reader.h"

namespace exporting {

// Lines, in order: "W: " White [" (" WhiteELO ")"], "B: " Black [" (" BlackELO ")"], then
// Event, "Site, Date" (or whichever is present) and ECO, each only when not empty. The two
// player lines are always there. Texts are used exactly as they stand (no trimming); Round
// and the result are not shown.
std::string HeaderText(const pgn::GameHeader& shown);

}  // namespace exporting
