/*
 * Checks where the settings, the readme and the working files are placed. GatherLocationFacts
 * looks at the disk and the environment and fills a LocationFacts; ChooseFileLocations turns such
 * facts into paths, so most rules can be tested with made-up directories. FindFileLocations is
 * tried on the real machine, with the run's private directory. Tests that change HOME or
 * XDG_CONFIG_HOME put them back, because the environment belongs to the whole process.
 */
#include "core/file_locations.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/program_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(ChooseFileLocations, SettingsBesideTheProgramOrInTheUserConfigDirectory) {
    struct Case {
        const char* name;
        // The order in the rows is: program directory, ini beside it, directory writable, readme
        // beside it, XDG_CONFIG_HOME, home, then readme in the settings directory and readme in
        // the shared data directory.
        core::LocationFacts facts;
        const char* config;
        const char* seed;
        const char* readme;
    };
    // The settings stay beside the program only if an ini is there and the directory is writable;
    // with a read-only directory that ini becomes the seed. The readme is looked for beside the
    // program, then in the settings directory, then in the shared one. If none has it, the path in
    // the settings directory is given all the same, as in the third row.
    const Case cases[] = {
        {"ini beside a writable program", {"/opt/anno", true, true, true, "/x", "/home/u"},
         "/opt/anno/do-zeza.ini", "", "/opt/anno/readme.txt"},
        {"no ini beside the program: XDG directory", {"/opt/anno", false, true, true, "/x/cfg", "/home/u"},
         "/x/cfg/annotrix/do-zeza.ini", "", "/opt/anno/readme.txt"},
        {"ini beside a read-only program seeds the XDG file", {"/opt/anno", true, false, false, "", "/home/u"},
         "/home/u/.config/annotrix/do-zeza.ini", "/opt/anno/do-zeza.ini", "/home/u/.config/annotrix/readme.txt"},
        {"relative XDG_CONFIG_HOME is ignored", {"/opt/anno", false, true, true, "cfg", "/home/u"},
         "/home/u/.config/annotrix/do-zeza.ini", "", "/opt/anno/readme.txt"},
        {"program in the root directory", {"/", true, true, false, "", "/root"},
         "/do-zeza.ini", "", "/readme.txt"},
        {"readme in the settings directory", {"/opt/anno", false, true, false, "", "/home/u", true, true},
         "/home/u/.config/annotrix/do-zeza.ini", "", "/home/u/.config/annotrix/readme.txt"},
        {"readme only in the shared data directory", {"/usr/bin", false, false, false, "/x", "/home/u", false, true},
         "/x/annotrix/do-zeza.ini", "", "/usr/share/annotrix/readme.txt"},
        {"readme beside the program comes first", {"/usr/bin", false, false, true, "", "/home/u", true, true},
         "/home/u/.config/annotrix/do-zeza.ini", "", "/usr/bin/readme.txt"},
    };
    for (const auto& c : cases) {
        const auto where = core::ChooseFileLocations(c.facts, "/tmp/annotrix-abc");
        // Stops at the first case without a result, since its paths would mean nothing.
        ASSERT_TRUE(where.ok) << c.name << ": " << where.message;
        EXPECT_EQ(where.value.ConfigFilePath, c.config) << c.name;
        EXPECT_EQ(where.value.ConfigSeedPath, c.seed) << c.name;
        EXPECT_EQ(where.value.ReadmePath, c.readme) << c.name;
    }
}

// A relative base directory would put the settings under the directory the program was
// started in: it counts as none.
TEST(ChooseFileLocations, RelativeBaseDirectoriesAreIgnored) {
    // Both bases are relative and there is no ini beside the program, so no place is left and the
    // call must fail.
    const core::LocationFacts facts{"/opt/anno", false, false, false, "cfg", "home/u"};
    const auto where = core::ChooseFileLocations(facts, "/tmp/annotrix-abc");
    EXPECT_FALSE(where.ok);
    EXPECT_NE(where.message.find("there is no home directory"), std::string::npos) << where.message;

    const char* old = std::getenv("HOME");
    // Copied before setenv, which may make the pointer from getenv invalid. After that the pointer
    // only tells whether HOME was set at all.
    const std::string saved = old ? old : "";
    ::setenv("HOME", "home/u", 1);
    const std::string home = platform::HomeDirectory();
    if (old) ::setenv("HOME", saved.c_str(), 1); else ::unsetenv("HOME");
    // The answer may come from elsewhere or be empty, depending on the machine; what it may not be
    // is the relative "home/u".
    EXPECT_TRUE(home.empty() || home.front() == '/') << home;
}

TEST(SharedDataDirectory, IsShareAnnotrixBesideTheProgramsDirectory) {
    // The last two rows guard the root: the parent of "/bin" is "/", and "/" counts as its own
    // parent, so both give /share/annotrix without a double slash.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin", "/usr/share/annotrix"},
        {"/home/u/.local/bin", "/home/u/.local/share/annotrix"},
        {"/bin", "/share/annotrix"},
        {"/", "/share/annotrix"},
    };
    for (const auto& [program, shared] : cases)
        EXPECT_EQ(core::SharedDataDirectory(program), shared) << program;
}

TEST(ChooseFileLocations, WorkingFilesKeepTheirNamesInThePrivateDirectory) {
    // These facts put the settings beside the program, yet the four working files still go to the
    // private directory.
    const auto where = core::ChooseFileLocations({"/opt/anno", true, true, true, "", "/home/u"}, "/tmp/run-1");
    ASSERT_TRUE(where.ok) << where.message;
    EXPECT_EQ(where.value.PlyStorePath, "/tmp/run-1/do-zeza.tmp");
    EXPECT_EQ(where.value.AnalysisStorePath, "/tmp/run-1/ch-ana.tmp");
    EXPECT_EQ(where.value.GameIndexPath, "/tmp/run-1/ch-pgn.tmp");
    EXPECT_EQ(where.value.DiagnosticsDumpPath, "/tmp/run-1/TempData.Tmp");
}

TEST(ChooseFileLocations, NoPlaceAtAllIsReported) {
    const auto where = core::ChooseFileLocations({"/opt/anno", false, false, false, "", ""}, "/tmp/run");
    EXPECT_FALSE(where.ok);
    // The message has to name the file that found no place.
    EXPECT_NE(where.message.find("do-zeza.ini"), std::string::npos);
}

class LocationsOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "locations-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only after mkdtemp succeeded, because TearDown removes whatever dir names.
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(LocationsOnDiskTest, GathersWhatIsBesideTheProgram) {
    auto facts = core::GatherLocationFacts(dir.string());
    EXPECT_FALSE(facts.programDirectoryHasConfig);
    EXPECT_FALSE(facts.programDirectoryHasReadme);
    EXPECT_TRUE(facts.programDirectoryWritable);
    std::ofstream(dir / "do-zeza.ini") << "FIGURINE=1\r\n";
    std::ofstream(dir / "readme.txt") << "help";
    // The facts are a snapshot, so they must be gathered again to see the new files.
    facts = core::GatherLocationFacts(dir.string());
    EXPECT_TRUE(facts.programDirectoryHasConfig);
    EXPECT_TRUE(facts.programDirectoryHasReadme);
}

// An installed layout: PREFIX/bin/annotrix and PREFIX/share/annotrix/readme.txt, with the
// user's settings directory elsewhere.
TEST_F(LocationsOnDiskTest, GathersTheReadmesOfTheSettingsAndSharedDataDirectories) {
    // "share" lies next to "bin", as SharedDataDirectory expects. XDG_CONFIG_HOME will name config
    // itself, and the settings directory is the annotrix directory below it.
    const fs::path bin = dir / "bin", shared = dir / "share" / "annotrix", config = dir / "config";
    fs::create_directories(bin);
    fs::create_directories(shared);
    fs::create_directories(config / "annotrix");
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    auto facts = core::GatherLocationFacts(bin.string());
    EXPECT_FALSE(facts.settingsDirectoryHasReadme);
    EXPECT_FALSE(facts.sharedDataDirectoryHasReadme);
    // The shared readme is made first and the user's own second, so the change of ReadmePath shows
    // that the settings directory comes before the shared one.
    std::ofstream(shared / "readme.txt") << "installed help";
    facts = core::GatherLocationFacts(bin.string());
    EXPECT_FALSE(facts.settingsDirectoryHasReadme);
    EXPECT_TRUE(facts.sharedDataDirectoryHasReadme);
    EXPECT_EQ(core::ChooseFileLocations(facts, "/tmp/r").value.ReadmePath,
              (shared / "readme.txt").string());
    std::ofstream(config / "annotrix" / "readme.txt") << "my own help";
    facts = core::GatherLocationFacts(bin.string());
    EXPECT_TRUE(facts.settingsDirectoryHasReadme);
    EXPECT_EQ(core::ChooseFileLocations(facts, "/tmp/r").value.ReadmePath,
              (config / "annotrix" / "readme.txt").string());

    // A variable that was not set is removed again and not left behind as an empty one.
    if (saved) ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace

namespace {

TEST(FindFileLocations, UsesTheRunsPrivateDirectory) {
    // Not created here: FindFileLocations has to do that, as the check of IsCreated shows.
    platform::TempDir privateDir;
    const auto where = core::FindFileLocations(privateDir);
    ASSERT_TRUE(where.ok) << where.message;
    ASSERT_TRUE(privateDir.IsCreated());
    EXPECT_EQ(where.value.PlyStorePath, privateDir.Path() + "/do-zeza.tmp");
    EXPECT_EQ(fs::path(where.value.ConfigFilePath).filename(), "do-zeza.ini");
    // The directory depends on the machine and the user, so only the file name and an absolute
    // path can be expected.
    EXPECT_TRUE(fs::path(where.value.ConfigFilePath).is_absolute());
}

TEST(CacheDirectory, FromXdgCacheHomeElseHome) {
    EXPECT_EQ(core::CacheDirectory("/x/cache", "/home/u"), "/x/cache/annotrix");
    EXPECT_EQ(core::CacheDirectory("", "/home/u"), "/home/u/.cache/annotrix");
    // A relative XDG_CACHE_HOME counts as none, by the same rule as for the settings.
    EXPECT_EQ(core::CacheDirectory("relative", "/home/u"), "/home/u/.cache/annotrix");
    // With neither base the result is empty and not a path below the root.
    EXPECT_EQ(core::CacheDirectory("", ""), "");
}

}  // namespace
