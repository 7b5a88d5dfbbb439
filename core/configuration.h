#pragma once
// The settings file do-zeza.ini: lines of KEY=value ended by CR LF. Reading and writing are
// pure functions over text; the two file functions around them add the disk and its failures.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace core {

inline constexpr const char* kDefaultPlayerName = "Zanderkoff, Quill";
inline constexpr int kExportFileSlots = 9;  // EXPORTFILE1 .. EXPORTFILE9
// A settings file larger than this is not read: the program writes a few hundred bytes.
inline constexpr std::size_t kMaxConfigurationBytes = 1 << 20;
// The board's highlights until others are chosen: the last move's squares yellow, the king in
// check magenta (both stand out on the standard square colours under either piece colour).
inline constexpr int kDefaultLastMoveColor = 14;
inline constexpr int kDefaultCheckColor = 5;

struct Settings {
    std::string DefaultPlayer;
    std::string PgnSourceFile;
    std::string PgnDirectory;
    int WhitePieceColor = 0;
    int BlackPieceColor = 0;
    int WhiteSquareColor = 0;
    int BlackSquareColor = 0;
    int FigurineMode = 0;
    std::vector<std::string> ExportFiles;  // the recent-export list, most recent first
    bool BoardFlipped = false;                 // Black at the bottom of the board
    int LastMoveColor = kDefaultLastMoveColor;  // squares of the last move
    int CheckColor = kDefaultCheckColor;        // square of the king in check
    // The analysis engine: ENGINE (program and arguments), ENGINETHREADS, ENGINEHASH, kept as
    // the file gives them and written back only when the file had them.
    std::optional<std::string> Engine;
    std::optional<std::string> EngineThreads;
    std::optional<std::string> EngineHash;
    // ENGINELINES: how many lines the engine pane shows (1 to 3), kept the same way.
    std::optional<std::string> EngineLines;

    bool operator==(const Settings&) const = default;
};

// Reads settings from the file's text; what it does not set keeps its default. Keys match in any case; a key given
// twice takes the later value. Lines this program would never write (no "=", empty, unknown
// key, EXPORTFILE without a slot 1..9, a colour that is not a number 0..15, a FIGURINE or
// FLIPBOARD that is not a number) are skipped one by one. The export list is rebuilt in slot order.
Settings ParseConfiguration(std::string_view text);

// All four colours 0 means none was ever chosen: use the standard board colours instead
// (White pieces 12, Black pieces 0, light squares 15, dark squares 11).
void ApplyColourRule(Settings& settings);

// The file's text: the eight fixed keys in order, then EXPORTFILE1.. for each list entry, then
// FLIPBOARD, LASTMOVECOLOR and CHECKCOLOR. The engine keys follow, each only when it is set.
// An empty DefaultPlayer is written as the default name.
std::string ConfigurationText(const Settings& settings);

struct ConfigurationReadResult {
    Settings settings;        // colour rule applied
    bool created = false;     // the file was missing and has been written
    std::string message;      // empty, or why the file could not be read or created
};

// Reads the file at `path`, or, when it is missing, reads `seedPath` (if given and present)
// and creates `path` from what was read (the first run). A file that exists but cannot be
// read leaves the defaults and is not overwritten.
ConfigurationReadResult ReadConfiguration(const std::string& path, const std::string& seedPath = {});

// Fills in the default player when empty, then replaces the file atomically. Fails with the
// reason; on failure the old file stays as it was.
platform::Status WriteConfiguration(Settings& settings, const std::string& path);

}  // namespace core
