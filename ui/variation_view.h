#pragma once
// What the main window keeps to show the variations of the game in PGN mode: the move scroll
// bar's place while a variation is shown and the moves frame's own caption. Which move is
// shown, and the tree, are the session's.
#include <string>

namespace ui {

struct VariationView {
    pgn::GameTree Tree;    // empty when the moves box was edited since the game was loaded
    int ShownMove = -1;    // the tree move shown (-1: the start position)
    bool InVariation = false;  // ShownMove lies in a variation, not on the main line
    int AnalysisMove = -1; // the variation move an analysis began at, -1 when none
    // The move scroll bar's Value while a variation is shown: an arrow of the bar (one step
    // from it) walks the variation instead of the main line.
    int BarValue = 0;
    bool SettingBar = false;
    // The moves frame's own caption while it names the shown move instead; empty when not.
    std::string MovesCaption;
};

// The shown move for the moves frame's caption: its label, its annotations, and for a move of
// a variation where it stands, in the longest form that fits `width`:
// "12... Qd7 !? (variation 2 of 3, depth 1)", "12... Qd7 !? (2 of 3, depth 1)", "12... Qd7 !?".
// `number` 0 is a main-line move.
std::string PlaceCaption(const std::string& moveLabel, const std::string& annotations,
                         int number, int count, int depth, int width);

}  // namespace ui
