#pragma once
// Leaving a PGN game at the position shown to play on from there in the analysis store
// (ch-ana.tmp, same records and numbering as the game's position store), coming back to the
// game where the analysis began, opening a PGN file through the file dialog, and choosing
// which position each newly chosen game shows.
//
// The handlers are MainWindow members (analysis_mode.cpp); what has no window in it is here.
#include <string>
#include <string_view>

namespace ui {

inline constexpr std::string_view kPlySelectionTitle = "Position Selection Options";
inline constexpr std::string_view kPlySelectionPrompt =
    "1=the starting position; "
    "999=the ending position; "
    "0=the last chosen position (the default); "
    "-10=the position 5 moves before the end of the game.";
inline constexpr std::string_view kPlySelectionDefault = "0";

// One answer of Set Ply to Display: the rule it sets, or the message that refuses it.
struct PlySelectionAnswer {
    bool valid = false;
    int value = 0;
    std::string message;  // answer + " is not a valid selection." when refused
};
// "1", "999" and "0" are taken as they are; any other answer whose number (the number at its
// start, rounded) is not 0 sets that number; one whose number is 0 is refused. The answer
// must not be empty (an empty answer ends the command before this).
PlySelectionAnswer ReadPlySelection(std::string_view answer);

}  // namespace ui
