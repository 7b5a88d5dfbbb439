/*
 * Probing is kept apart from choosing: GatherLocationFacts asks the disk and the environment, and
 * SettingsDirectory, SharedDataDirectory and ChooseFileLocations turn the answers into paths
 * without touching either. FindFileLocations joins the two halves at start-up, once the private
 * directory exists. The cache directory is chosen separately, from two strings alone.
 */
#include "core/file_locations.h"

#include <cstdlib>

#include "platform/file_status.h"
#include "platform/program_dir.h"

namespace core {
namespace {

// An empty directory gives the bare name, a relative path. A trailing slash is not doubled, so "/"
// and "share" give "/share".
std::string Join(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

}  // namespace

// A writable program directory without a settings file is passed over. GatherLocationFacts and
// ChooseFileLocations both call this, so the directory probed for a readme is the one the settings
// go to.
std::string SettingsDirectory(const LocationFacts& facts) {
    if (facts.programDirectoryHasConfig && facts.programDirectoryWritable)
        return facts.programDirectory;
    // The base directory must be absolute; a relative one is ignored as if unset.
    if (!facts.xdgConfigHome.empty() && facts.xdgConfigHome.front() == '/')
        return Join(facts.xdgConfigHome, "annotrix");
    if (!facts.home.empty() && facts.home.front() == '/')
        return Join(Join(facts.home, ".config"), "annotrix");
    return {};
}

std::string SharedDataDirectory(const std::string& programDirectory) {
    const auto slash = programDirectory.find_last_of('/');
    // For "/bin" the only slash is at 0 and substr would give an empty parent, making the result
    // relative; the root is used instead, giving /share/annotrix.
    const std::string parent =
        (slash == std::string::npos || slash == 0) ? "/" : programDirectory.substr(0, slash);
    return Join(Join(parent, "share"), "annotrix");
}

platform::Result<FileLocations> ChooseFileLocations(const LocationFacts& facts,
                                                    const std::string& privateDirectory) {
    const std::string configDirectory = SettingsDirectory(facts);
    if (configDirectory.empty()) {
        return platform::Failure{
            "Cannot find a place for " + std::string(kConfigFileName) +
            ": the program's directory cannot be written and there is no home directory."};
    }
    FileLocations where;
    // A settings file beside a program that cannot write it is where the user's file starts from.
    if (facts.programDirectoryHasConfig && !facts.programDirectoryWritable)
        where.ConfigSeedPath = Join(facts.programDirectory, kConfigFileName);
    where.ConfigFilePath = Join(configDirectory, kConfigFileName);

    // A readme found nowhere is named in the settings directory, where the user may put one.
    std::string readmeDirectory = configDirectory;
    // The settings directory needs no branch of its own, being the starting value; the shared
    // directory is taken only when the settings directory has no readme.
    if (facts.programDirectoryHasReadme)
        readmeDirectory = facts.programDirectory;
    else if (!facts.settingsDirectoryHasReadme && facts.sharedDataDirectoryHasReadme)
        readmeDirectory = SharedDataDirectory(facts.programDirectory);
    where.ReadmePath = Join(readmeDirectory, kReadmeFileName);

    where.PlyStorePath = Join(privateDirectory, kPlyStoreFileName);
    where.AnalysisStorePath = Join(privateDirectory, kAnalysisStoreFileName);
    where.GameIndexPath = Join(privateDirectory, kGameIndexFileName);
    where.DiagnosticsDumpPath = Join(privateDirectory, kDiagnosticsDumpFileName);
    return where;
}

LocationFacts GatherLocationFacts(const std::string& programDirectory) {
    LocationFacts facts;
    facts.programDirectory = programDirectory;
    facts.programDirectoryHasConfig = platform::IsNonDirectory(Join(programDirectory, kConfigFileName));
    facts.programDirectoryHasReadme = platform::IsNonDirectory(Join(programDirectory, kReadmeFileName));
    facts.programDirectoryWritable = platform::MayCreateFilesIn(programDirectory);
    // getenv gives null for an unset variable, and a std::string must not be assigned null.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) facts.xdgConfigHome = xdg;
    facts.home = platform::HomeDirectory();
    // Reads the config, writable, XDG and home facts, so those must be filled in before this call;
    // with their defaults it would probe the wrong directory or none.
    const std::string settingsDirectory = SettingsDirectory(facts);
    facts.settingsDirectoryHasReadme =
        !settingsDirectory.empty() && platform::IsNonDirectory(Join(settingsDirectory, kReadmeFileName));
    facts.sharedDataDirectoryHasReadme =
        platform::IsNonDirectory(Join(SharedDataDirectory(programDirectory), kReadmeFileName));
    return facts;
}

platform::Result<FileLocations> FindFileLocations(platform::TempDir& privateDirectory) {
    // Asked before the private directory is made, so that a failure here creates nothing on disk.
    const auto program = platform::ProgramLocation();
    if (!program.ok) return platform::Failure{program.message};
    if (!privateDirectory.IsCreated()) {
        if (const platform::Status created = privateDirectory.Create(); !created) {
            return platform::Failure{created.message};
        }
    }
    return ChooseFileLocations(GatherLocationFacts(program.value.directory), privateDirectory.Path());
}

std::string CacheDirectory(const std::string& xdgCacheHome, const std::string& home) {
    if (!xdgCacheHome.empty() && xdgCacheHome.front() == '/') return Join(xdgCacheHome, "annotrix");
    // Without this check Join would turn an empty home into the relative path .cache/annotrix.
    if (home.empty()) return {};
    return Join(Join(home, ".cache"), "annotrix");
}

std::string FindCacheDirectory() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    return CacheDirectory(xdg ? xdg : "", platform::HomeDirectory());
}

}  // namespace core
