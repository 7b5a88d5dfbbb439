#pragma once
// The session's modes and what each of them lets the user do. The main window is in one mode
// at a time: entry (a game typed by hand), PGN (the games of an open file are browsed),
// analysis (a line played on from a PGN position) or setup (a position built by hand). The
// commands that are enabled follow from the mode alone, so every window asks here instead of
// switching menu items on and off at each change.
#include "core/app_state.h"
#include "pgn/game_loader.h"

namespace core {

enum class SessionMode { Entry, Pgn, Analysis, Setup };

// The mode the state is in. Setup comes first: it stands in front of whatever mode it will
// return to when it is left without a new position.
SessionMode ModeOf(const AppState& state);

// Which mode-dependent commands are offered. `pgnItemsVisible` shows the items that belong
// to browsing a file (Revise, Publish All, Analyze, Resume, Find, Find Next and their lines).
struct CommandStates {
    bool revise = false;
    bool publishAll = false;
    bool analyze = false;
    bool resume = false;
    bool findGame = false;
    bool findNext = false;
    bool setPlyToDisplay = false;
    bool setupChecked = false;
    bool pgnItemsVisible = false;
};

// Revise stays reachable by its shortcut outside PGN mode (it then says that no file is open);
// during an analysis and in setup it is off, as are the commands that load another game.
CommandStates CommandsFor(SessionMode mode, bool pgnFileOpen);
CommandStates CommandsFor(const AppState& state);

// Enters setup mode, remembering whether it was entered from PGN mode, and leaves it again
// without a change (back to that mode). The game, the PGN file and an analysis stay as they
// are in between.
void EnterSetup(AppState& state);
void LeaveSetup(AppState& state);

// Starts a new game from `start` (New Game with the starting position, or Resume with a
// position set up by hand, `setUp`): an analysis ends, the PGN file and its index are closed,
// the state is in entry mode, `start` is the current position and record 1 of the position
// store, and the plies are 1. A set-up start becomes the game's StartFen. Returns "" or why
// record 1 could not be written (the game starts all the same).
std::string StartGameFrom(AppState& state, const position::PositionRecord& start, bool setUp);

// Shows game n of the open PGN file: its start position and replayed moves go into buffers 1
// and 2 and the position store, and the state takes its index record, SetupGame, StartFen,
// LastPly (at least 1) and check flag; CurrentPly is held within the game. The result carries
// the header, movetext, caption, comments and messages for the window. When the game's lines
// cannot be read (`ok` false) the state is as it was.
pgn::LoadedGame ShowGame(AppState& state, std::int64_t n);

// The ply shown when another game is loaded, by the rule of Set Ply to Display: 1 the start,
// 999 the last position, n > 0 position n (the last when shorter), -n n half-moves before the
// last (at least the first), 0 the ply last chosen with the move scroll bar (or, before any
// was chosen, the ply shown), each within 1..lastPly.
int PlyToShow(int plySelection, int chosenPly, int currentPly, int lastPly);

// Begins an analysis at the position shown (buffer 1, ply CurrentPly): a fresh analysis store
// holding that position, the game's StartFen and last ply set aside, StartFen the FEN of the
// position (an exported analysis starts there), LastPly the start, PGN mode left. Returns ""
// or why the store could not be made; the state is then as it was.
std::string BeginAnalysis(AppState& state);

// Ends an analysis: the game's StartFen and last ply come back and the analysis store is
// closed and removed. The game's own positions were never touched.
void EndAnalysis(AppState& state);

}  // namespace core
