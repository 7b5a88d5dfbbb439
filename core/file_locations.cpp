#include "core/file_locations.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/program_dir.h"

namespace core {
namespace {

std::string Join(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

FileLocations ChooseFileLocations(const LocationFacts& facts, const std::string& privateDirectory) {
    FileLocations where;
    const std::string besideProgram = Join(facts.programDirectory, kConfigFileName);

    std::string configDirectory;
    if (facts.programDirectoryHasConfig && facts.programDirectoryWritable) {
        configDirectory = facts.programDirectory;
    } else {
        // The base directory must be absolute; a relative one is ignored as if unset.
        if (!facts.xdgConfigHome.empty() && facts.xdgConfigHome.front() == '/') {
            configDirectory = Join(facts.xdgConfigHome, "annotrix");
        } else if (!facts.home.empty()) {
            configDirectory = Join(Join(facts.home, ".config"), "annotrix");
        } else {
            where.message = "Cannot find a place for " + std::string(kConfigFileName) +
                            ": the program's directory cannot be written and there is no home directory.";
            return where;
        }
        if (facts.programDirectoryHasConfig) where.ConfigSeedPath = besideProgram;
    }
    where.ConfigFilePath = Join(configDirectory, kConfigFileName);
    where.ReadmePath = Join(facts.programDirectoryHasReadme ? facts.programDirectory : configDirectory,
                            kReadmeFileName);
    where.PlyStorePath = Join(privateDirectory, kPlyStoreFileName);
    where.AnalysisStorePath = Join(privateDirectory, kAnalysisStoreFileName);
    where.GameIndexPath = Join(privateDirectory, kGameIndexFileName);
    where.DiagnosticsDumpPath = Join(privateDirectory, kDiagnosticsDumpFileName);
    where.ok = true;
    return where;
}

LocationFacts GatherLocationFacts(const std::string& programDirectory) {
    LocationFacts facts;
    facts.programDirectory = programDirectory;
    facts.programDirectoryHasConfig = IsFile(Join(programDirectory, kConfigFileName));
    facts.programDirectoryHasReadme = IsFile(Join(programDirectory, kReadmeFileName));
    facts.programDirectoryWritable = ::access(programDirectory.c_str(), W_OK | X_OK) == 0;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) facts.xdgConfigHome = xdg;
    facts.home = HomeDirectory();
    return facts;
}

FileLocations FindFileLocations(platform::TempDir& privateDirectory) {
    FileLocations where;
    const auto program = platform::ProgramLocation();
    if (!program.ok) {
        where.message = program.message;
        return where;
    }
    if (!privateDirectory.IsCreated()) {
        std::string why;
        if (!privateDirectory.Create(why)) {
            where.message = why;
            return where;
        }
    }
    return ChooseFileLocations(GatherLocationFacts(program.directory), privateDirectory.Path());
}

std::string MakeDirectories(const std::string& directory) {
    if (directory.empty()) return {};
    struct stat st {};
    if (::stat(directory.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return {};
        return "Cannot create the directory " + directory + ": " + std::strerror(ENOTDIR);
    }
    // Create each missing component from the top down.
    for (size_t pos = 1; pos <= directory.size(); ++pos) {
        if (pos != directory.size() && directory[pos] != '/') continue;
        const std::string prefix = directory.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return "Cannot create the directory " + prefix + ": " + std::strerror(errno);
        }
    }
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return "Cannot create the directory " + directory + ": " + std::strerror(ENOTDIR);
    }
    return {};
}

}  // namespace core
