/*
 * Moves settings and file locations between the shared AppState and the plain structs that the
 * configuration code reads and writes. SettingsOf and TakeSettings are opposite copies of the same
 * fields, except the export list, which AppState does not hold and the caller supplies on the way
 * out. SaveSettings builds on SettingsOf and hands the result to WriteConfiguration.
 */
#include "core/app_state.h"

namespace core {

pgn::PgnLineEnding OutputLineEnding(const AppState& state) {
    // The stored kind counts only while a file is open, so a value left in the state from an
    // earlier file has no effect.
    if (!state.PgnFile.IsOpen()) return pgn::kLineEndingNone;
    return static_cast<pgn::PgnLineEnding>(state.PgnLineEnding);
}

void SetFileLocations(AppState& state, const FileLocations& where) {
    state.ConfigFilePath = where.ConfigFilePath;
    state.ConfigSeedPath = where.ConfigSeedPath;
    state.ReadmePath = where.ReadmePath;
    state.PlyStorePath = where.PlyStorePath;
    state.AnalysisStorePath = where.AnalysisStorePath;
    state.GameIndexPath = where.GameIndexPath;
    state.DiagnosticsDumpPath = where.DiagnosticsDumpPath;
}

// A setting added here also needs its line in TakeSettings, or a value read at the start is
// replaced by the state's default at the next save.
Settings SettingsOf(const AppState& state, const std::vector<std::string>& exportFiles) {
    Settings s;
    s.DefaultPlayer = state.DefaultPlayer;
    s.PgnSourceFile = state.PgnSourceFile;
    s.PgnDirectory = state.PgnDirectory;
    s.WhitePieceColor = state.WhitePieceColor;
    s.BlackPieceColor = state.BlackPieceColor;
    s.WhiteSquareColor = state.WhiteSquareColor;
    s.BlackSquareColor = state.BlackSquareColor;
    s.FigurineMode = state.FigurineMode;
    s.BoardFlipped = state.BoardFlipped;
    s.LastMoveColor = state.LastMoveColor;
    s.CheckColor = state.CheckColor;
    s.ExportFiles = exportFiles;
    s.Engine = state.EngineSetting;
    s.EngineThreads = state.EngineThreadsSetting;
    s.EngineHash = state.EngineHashSetting;
    s.EngineLines = state.EngineLinesSetting;
    return s;
}

void TakeSettings(AppState& state, const Settings& s) {
    state.DefaultPlayer = s.DefaultPlayer;
    state.PgnSourceFile = s.PgnSourceFile;
    state.PgnDirectory = s.PgnDirectory;
    state.WhitePieceColor = s.WhitePieceColor;
    state.BlackPieceColor = s.BlackPieceColor;
    state.WhiteSquareColor = s.WhiteSquareColor;
    state.BlackSquareColor = s.BlackSquareColor;
    state.FigurineMode = s.FigurineMode;
    state.BoardFlipped = s.BoardFlipped;
    state.LastMoveColor = s.LastMoveColor;
    state.CheckColor = s.CheckColor;
    state.EngineSetting = s.Engine;
    state.EngineThreadsSetting = s.EngineThreads;
    state.EngineHashSetting = s.EngineHash;
    state.EngineLinesSetting = s.EngineLines;
}

platform::Status SaveSettings(AppState& state, const std::vector<std::string>& exportFiles) {
    // Checked before anything is built or written, so the unreadable file keeps its contents.
    if (state.ConfigFileUnreadable) {
        return platform::Failure{
            "The settings file " + state.ConfigFilePath +
            " could not be read when the program started, so it is left as it is; the "
            "settings of this session are not saved."};
    }
    // A named, non-const copy, because WriteConfiguration fills an empty DefaultPlayer in the
    // struct it is given.
    Settings settings = SettingsOf(state, exportFiles);
    platform::Status written = WriteConfiguration(settings, state.ConfigFilePath);
    // Copied back whether or not the write succeeded: the name is filled in before the disk is
    // touched, so the session has a player name even after a failure.
    state.DefaultPlayer = settings.DefaultPlayer;
    return written;
}

}  // namespace core
