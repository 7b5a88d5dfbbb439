#pragma once
// The program-wide state that every window works on, under the names the rest of the program
// uses for it. `main` owns one AppState and hands it to the windows. Controls are not kept
// here: what lives in a control (the recent-export list of the Export window, for one) is
// passed to and from the window that owns it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/configuration.h"
#include "core/figurines.h"
#include "core/file_locations.h"
#include "pgn/game_index.h"
#include "pgn/line_reader.h"
#include "pgn/tag_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "position/position_record.h"

namespace core {

struct AppState {
    // Buffer 1 the current position, 2 the work position, 3 the search position.
    position::PositionBuffers PositionBuffers;

    // Full paths of the settings file and of the three working files.
    std::string ConfigFilePath;
    std::string PlyStorePath;
    std::string AnalysisStorePath;
    std::string GameIndexPath;
    // Where else the program's files are: a settings file to start from on the first run,
    // the readme, and the diagnostics dump of the game index.
    std::string ConfigSeedPath;
    std::string ReadmePath;
    std::string DiagnosticsDumpPath;
    // The settings file existed at start-up but could not be read: it is never replaced, so
    // whatever it holds survives until the user can read it again.
    bool ConfigFileUnreadable = false;

    // Settings kept in do-zeza.ini.
    std::string PgnSourceFile;  // the PGN file being viewed
    std::string PgnDirectory;   // directory last used in the file dialog
    std::string DefaultPlayer;  // the user's own player name
    int WhitePieceColor = 0;
    int BlackPieceColor = 0;
    int WhiteSquareColor = 0;
    int BlackSquareColor = 0;
    int FigurineMode = 0;  // 1 figurine pieces, 0 letter pieces
    bool BoardFlipped = false;                   // Black at the bottom of the board
    int LastMoveColor = kDefaultLastMoveColor;   // background of the last move's squares
    int CheckColor = kDefaultCheckColor;         // background of the king in check
    // The analysis engine's settings as the file gives them (absent: the defaults).
    std::optional<std::string> EngineSetting;
    std::optional<std::string> EngineThreadsSetting;
    std::optional<std::string> EngineHashSetting;
    std::optional<std::string> EngineLinesSetting;

    // What the board shows for King, Queen, Rook, Bishop, Knight, Pawn; empty until the main
    // window has chosen a display mode.
    PieceDisplayTable PieceDisplay;

    platform::RecordFile PlyStoreFile;       // do-zeza.tmp, open for the whole run
    platform::ByteFile PgnFile;              // the PGN file, when one is open
    platform::RecordFile GameIndexFile;      // ch-pgn.tmp, while a PGN file is open
    platform::RecordFile AnalysisStoreFile;  // ch-ana.tmp, while analysing

    // Index record of the game being indexed or last loaded.
    pgn::GameIndexRecord CurrentGameRecord;

    int LastPly = 0;       // last position held in the position store (1 = start position only)
    int CurrentPly = 0;    // position shown, 1..LastPly
    int ChosenPly = 0;     // ply last chosen with the move scroll bar
    int PlySelection = 0;  // ply shown when another game is loaded; 0 = ChosenPly

    bool PgnMode = false;       // browsing the games of the open PGN file
    bool SetupMode = false;     // a position is being built by hand ...
    bool SetupReturnsToPgn = false;  // ... and leaving it unchanged goes back to PGN mode
    bool AnalysisMode = false;  // an analysis line is played from a PGN position
    int AnalysisReturnPly = 0;  // PGN ply to return to when analysis ends
    std::string GameStartFen;   // the game's StartFen, set aside while an analysis runs
    int GameLastPly = 0;        // the game's last position, given back when it ends
    bool PgnTextEdited = false; // the movetext box was changed by the user since loading
    bool SetupGame = false;     // the game starts from a set-up position
    std::string StartFen;       // FEN of that set-up position
    int PgnLineEnding = 0;      // line-ending kind of the open PGN file (pgn::PgnLineEnding)
    std::int64_t PgnGameCount = 0;      // games in the index of the open PGN file
    platform::FileStamp PgnIndexedStamp;  // the PGN file as it was when indexed
    bool CriteriaActive = false;     // an export or Find Next search is running
    bool SideToMoveInCheck = false;
    std::string LegalMovesText;  // the last listing of the legal moves of the side to move

    bool PieceSelected = false;  // a piece is picked up on the board ...
    position::Square SelectedSquare;  // ... from this square
    std::string SetupPieceGlyph; // piece chosen in the setup palette
    int SetupPieceColour = 0;
    position::Side SetupPieceSide = position::Side::Black;  // its side
    // The position being built in setup mode; the board's labels are painted from it.
    position::PositionRecord SetupPosition;
};

// The line end of every file the program writes: the open PGN file's own (as its indexing
// found it), CR LF when no PGN file is open.
pgn::PgnLineEnding OutputLineEnding(const AppState& state);

// Puts the chosen file locations into the state.
void SetFileLocations(AppState& state, const FileLocations& where);

// The settings part of the state, with the recent-export list that the Export window holds.
Settings SettingsOf(const AppState& state, const std::vector<std::string>& exportFiles);

// Takes read settings into the state (the export list stays with the caller, in `settings`).
void TakeSettings(AppState& state, const Settings& settings);

// Writes the settings of `state` (and the recent-export list) to its settings file, filling in
// the default player. Fails with why nothing was written.
platform::Status SaveSettings(AppState& state, const std::vector<std::string>& exportFiles);

}  // namespace core
