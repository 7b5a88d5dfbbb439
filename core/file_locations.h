#pragma once
// Where the program's files live. The settings file is looked for beside the executable; when
// there is no settings file there, or that directory cannot be written, the settings live in
// $XDG_CONFIG_HOME/annotrix (default ~/.config/annotrix). The readme is taken from beside the
// executable, else from the settings directory, else from the shared data directory of an
// installed program (../share/annotrix from the executable's directory). The working files
// keep their fixed names inside the private directory made for this run.
#include <string>

#include "platform/result.h"
#include "platform/temp_dir.h"

namespace core {

inline constexpr const char* kConfigFileName = "do-zeza.ini";
inline constexpr const char* kReadmeFileName = "readme.txt";
inline constexpr const char* kPlyStoreFileName = "do-zeza.tmp";
inline constexpr const char* kAnalysisStoreFileName = "ch-ana.tmp";
inline constexpr const char* kGameIndexFileName = "ch-pgn.tmp";
inline constexpr const char* kDiagnosticsDumpFileName = "TempData.Tmp";

// What the choice of the settings file depends on, gathered by the caller.
struct LocationFacts {
    std::string programDirectory;
    bool programDirectoryHasConfig = false;
    bool programDirectoryWritable = false;
    bool programDirectoryHasReadme = false;
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME, empty when unset
    std::string home;           // $HOME or the account's home directory
    bool settingsDirectoryHasReadme = false;
    bool sharedDataDirectoryHasReadme = false;
};

struct FileLocations {
    std::string ConfigFilePath;     // read at start-up, written at exit
    std::string ConfigSeedPath;     // a settings file to start from when ConfigFilePath is
                                    // missing (the program directory's own, if unwritable)
    std::string ReadmePath;
    std::string PlyStorePath;
    std::string AnalysisStorePath;
    std::string GameIndexPath;
    std::string DiagnosticsDumpPath;
};

// The directory the settings file goes to, or empty when there is none.
std::string SettingsDirectory(const LocationFacts& facts);

// Where an installed program's read-only data lives: share/annotrix beside the directory that
// holds the executable (/usr/bin -> /usr/share/annotrix).
std::string SharedDataDirectory(const std::string& programDirectory);

// Chooses every path from the facts and the run's private directory. Fails when there is no
// place for the settings.
platform::Result<FileLocations> ChooseFileLocations(const LocationFacts& facts,
                                                    const std::string& privateDirectory);

// Gathers the facts for `programDirectory` from the file system and the environment.
LocationFacts GatherLocationFacts(const std::string& programDirectory);

// The whole lookup at start-up: finds the program's directory, makes the run's private
// directory in `privateDirectory` (unless already made) and chooses every path. Fails with
// why that cannot be done.
platform::Result<FileLocations> FindFileLocations(platform::TempDir& privateDirectory);

// Where data kept between runs goes (the opening explorer's indexes): $XDG_CACHE_HOME/annotrix
// when that names an absolute directory, else ~/.cache/annotrix; empty with neither.
std::string CacheDirectory(const std::string& xdgCacheHome, const std::string& home);
// The same from the environment.
std::string FindCacheDirectory();

}  // namespace core
