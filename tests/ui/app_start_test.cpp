// The whole start-up on a headless display: usage and version without a display, failures
// before the window reported on the error stream with the display never asked for, the first
// run creating the settings file, Exit writing it, and the run's private directory removed.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "forms/headless_backend.h"
#include "forms/message_box.h"
#include "tests/child_output.h"
#include "platform/temp_dir.h"
#include "tests/test_files.h"
#include "ui/app_start.h"

namespace ui {
namespace {

using test_files::ReadAll;

// Counts the names in a directory without "." and "..". A directory that cannot be opened also
// gives 0, so a result of 0 means empty or not there.
int EntriesIn(const std::string& directory) {
    int n = 0;
    if (DIR* d = ::opendir(directory.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
        ::closedir(d);
    }
    return n;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // An unset variable leaves old_ empty, which is different from one set to an empty text. The
    // destructor needs this to choose between restoring and removing. Only the pointer to the name
    // is kept, so the name must outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct AppStartTest : ::testing::Test {
    platform::TempDir home;
    // Optional because the values depend on paths inside home, which exists only once SetUp has
    // created it.
    std::optional<ScopedEnv> xdg, tmp;
    forms::HeadlessBackend backend;
    int displayRequests = 0;
    std::ostringstream out, err;

    void SetUp() override {
        const platform::Status created = home.Create();
        ASSERT_TRUE(created.ok) << created.message;
        // Settings and working files both go below home, each into an empty directory of its own.
        // The tests can then count what a run left behind without touching the user's real files.
        ASSERT_EQ(::mkdir(home.FilePath("config").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(home.FilePath("tmp").c_str(), 0700), 0);
        xdg.emplace("XDG_CONFIG_HOME", home.FilePath("config"));
        tmp.emplace("TMPDIR", home.FilePath("tmp"));
    }
    void TearDown() override {
        // The variables are put back before home is destroyed, so they do not point into a removed
        // directory.
        tmp.reset();
        xdg.reset();
    }

    // Puts the program name in front, as in a real argument list. The display is handed over as a
    // function, so displayRequests shows whether the start got far enough to ask for it.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "/usr/local/bin/annotrix");
        return RunAnnotrix(args, [this]() -> forms::Backend& {
            ++displayRequests;
            return backend;
        }, out, err);
    }
    std::string ConfigPath() { return home.FilePath("config") + "/annotrix/do-zeza.ini"; }
};

TEST_F(AppStartTest, HelpAndVersionPrintWithoutTakingTheDisplay) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_EQ(out.str().rfind("Usage: annotrix [FILE.pgn]\n", 0), 0u);
    EXPECT_EQ(Run({"--version"}), 0);
    // The stream still holds the usage text of the first run, so the version is searched for
    // anywhere in it and not only at the start.
    EXPECT_NE(out.str().find(std::string("Annotrix ") + ANNOTRIX_VERSION + "\n"), std::string::npos);
    EXPECT_EQ(displayRequests, 0);
    EXPECT_EQ(EntriesIn(home.FilePath("config")), 0);  // nothing written
}

TEST_F(AppStartTest, NoPlaceForTheWorkingFilesFailsBeforeTheDisplay) {
    // Replacing the value first destroys the old object, which restores the original TMPDIR, and
    // then saves that original again. TearDown therefore still puts back the right value.
    tmp.emplace("TMPDIR", home.FilePath("missing/deeper"));
    EXPECT_EQ(Run({}), kStartFailureStatus);
    EXPECT_EQ(err.str().rfind("annotrix: ", 0), 0u);
    // Longer than the bare prefix and line end, so some reason must follow; its wording is left
    // open.
    EXPECT_GT(err.str().size(), std::string("annotrix: \n").size());
    EXPECT_EQ(displayRequests, 0);
}

TEST_F(AppStartTest, ADisplayThatCannotStartIsReported) {
    std::vector<std::string> args = {"annotrix"};
    const int status = RunAnnotrix(args, []() -> forms::Backend& {
        // The exception stands for a display that fails to start. Its text must reach the error
        // stream unchanged, and the run must end with a status instead of letting the exception
        // out.
        throw std::runtime_error("not a terminal");
    }, out, err);
    EXPECT_EQ(status, kStartFailureStatus);
    EXPECT_EQ(err.str(), "not a terminal\n");
    // The check after a failed display shows that no private directory is left behind on this path
    // either.
    EXPECT_EQ(EntriesIn(home.FilePath("tmp")), 0);
}

TEST_F(AppStartTest, FirstRunCreatesTheSettingsAndExitWritesThemBack) {
    std::vector<std::string> rowsAtStart;
    // The rows are copied while the program runs, before Ctrl+V switches the pieces from letters
    // to figurines. Rows 1 to 8 hold the board, with Black's pieces at the top.
    backend.PushAction([&] {
        for (int y = 0; y < 9; ++y) rowsAtStart.push_back(backend.Row(y));
    });
    backend.PushCtrl('v');
    backend.PushCtrl('x');
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(displayRequests, 1);
    EXPECT_EQ(err.str(), "");
    ASSERT_EQ(rowsAtStart.size(), 9u);
    EXPECT_EQ(rowsAtStart[1].substr(0, 24), " R  N  B  Q  K  B  N  R ");
    EXPECT_EQ(rowsAtStart[8].substr(0, 24), " R  N  B  Q  K  B  N  R ");
    // Standard colours in memory; the file keeps what the first run wrote until Exit.
    EXPECT_EQ(backend.CellAt(1, 8).fg, 12);
    // The first run stores FIGURINE=0 and Ctrl+V turns it to 1, so the 1 in this file proves that
    // Exit wrote the settings in memory.
    EXPECT_EQ(ReadAll(ConfigPath()),
              "DEFAULTPLAYER=Zanderkoff, Quill\r\nPGNSOURCEFILE=\r\nPGNDIR=\r\n"
              "WHITEPIECECOLOR=12\r\nBLACKPIECECOLOR=0\r\nWHITESQUARECOLOR=15\r\n"
              "BLACKSQUARECOLOR=11\r\nFIGURINE=1\r\nFLIPBOARD=0\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n");
    EXPECT_EQ(EntriesIn(home.FilePath("tmp")), 0);  // the private directory is gone
}

TEST_F(AppStartTest, ASettingsFileThatCannotBeReadIsReportedAndNotReplacedAtExit) {
    // A directory where the settings file should be: it exists but cannot be read as one.
    ASSERT_EQ(::mkdir(home.FilePath("config/annotrix").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(ConfigPath().c_str(), 0700), 0);
    // The entry inside makes the directory non-empty, so it cannot simply be removed with rmdir,
    // and the count at the end shows whether its content survived.
    ASSERT_EQ(::mkdir((ConfigPath() + "/inside").c_str(), 0700), 0);
    backend.PushBoxAnswer(forms::kIdOk);  // the message at start-up
    backend.PushCtrl('x');
    EXPECT_EQ(Run({}), 0);
    // One box comes at the start and at least one more at Exit, which explains why the settings
    // were not saved. The last one is checked.
    ASSERT_GE(backend.Boxes().size(), 2u);
    EXPECT_NE(backend.Boxes().back().text.find("could not be read when the program started"),
              std::string::npos);
    EXPECT_EQ(EntriesIn(ConfigPath()), 1);  // untouched
}

TEST_F(AppStartTest, AStartRefusedForWantOfATerminalMakesNothing) {
    std::vector<std::string> args = {"annotrix"};
    const int status = RunAnnotrix(
        args,
        [this]() -> forms::Backend& {
            ++displayRequests;
            // The last argument is a check that runs before anything is created or displayed.
            // Returning a Failure ends the start with its message.
            return backend;
        },
        out, err, [] { return platform::Failure{"annotrix: the input is not a terminal"}; });
    EXPECT_EQ(status, kStartFailureStatus);
    EXPECT_EQ(err.str(), "annotrix: the input is not a terminal\n");
    EXPECT_EQ(displayRequests, 0);
    EXPECT_EQ(EntriesIn(home.FilePath("config")), 0);  // no settings directory, no file
    EXPECT_EQ(EntriesIn(home.FilePath("tmp")), 0);     // no private directory
}

TEST_F(AppStartTest, ASignalEndsTheProgramWithTheStatusOfThatSignal) {
    forms::Event quit;
    quit.kind = forms::Event::Kind::Quit;
    quit.signal = SIGTERM;
    backend.PushEvent(quit);
    // A run ended by a signal reports 128 plus its number, as shells do: SIGTERM is 15, so the
    // status is 143.
    EXPECT_EQ(Run({}), 128 + SIGTERM);
    EXPECT_EQ(EntriesIn(home.FilePath("tmp")), 0);
}

// Runs `work` in a child process that may take `seconds` at most; returns what it printed,
// or why it did not finish.
std::string WithinSeconds(int seconds, const std::function<std::string()>& work) {
    // The work runs in a child because a start that hangs on a file could not be stopped from
    // within the test. The alarm ends the child through SIGALRM, and the parent recognises that
    // signal and reports the time limit.
    const child_test::ChildOutput child = child_test::RunInChild([&] {
        ::alarm(static_cast<unsigned>(seconds));
        return work();
    });
    if (!child.forked) return "no child process";
    if (WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGALRM) {
        return "did not start within " + std::to_string(seconds) + " s";
    }
    return child.text;
}

TEST_F(AppStartTest, ASettingsFileThatIsNoRegularFileNeverHoldsUpTheStart) {
    struct Case {
        const char* kind;
        std::function<void(const std::string& path)> make;
        const char* reason;
        // Takes the result of stat, which follows links. The link to /dev/zero is therefore
        // recognised as a character device.
        std::function<bool(const struct stat&)> stillThere;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file", [](const struct stat& st) { return S_ISFIFO(st.st_mode); }},
        {"a link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "not a regular file", [](const struct stat& st) { return S_ISCHR(st.st_mode); }},
        {"a directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); },
         std::strerror(EISDIR), [](const struct stat& st) { return S_ISDIR(st.st_mode); }},
        {"a 1 GiB file",
         [](const std::string& p) {
             std::ofstream{p};
             // The size is 1 << 30 = 1073741824 bytes. The start must refuse it by its size and
             // not read it through.
             ASSERT_EQ(::truncate(p.c_str(), 1LL << 30), 0);  // sparse: no disk taken
         },
         "larger than", [](const struct stat& st) { return st.st_size == (1LL << 30); }},
    };
    ASSERT_EQ(::mkdir(home.FilePath("config/annotrix").c_str(), 0700), 0);
    // Each round first clears the path left by the one before: unlink removes the FIFO, link or
    // file, and rmdir the directory. The calls that do not fit the kind simply fail, and their
    // results are not needed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ::unlink(ConfigPath().c_str());
        ::rmdir(ConfigPath().c_str());
        c.make(ConfigPath());
        // The child has its own memory, so the display is made inside it and the results come back
        // as text: the exit status, a line end, then the first message box.
        const std::string shown = WithinSeconds(10, [&] {
            forms::HeadlessBackend display;
            display.PushBoxAnswer(forms::kIdOk);  // the message at start-up
            display.PushCtrl('x');
            std::ostringstream o, e;
            const int status = RunAnnotrix({"annotrix"}, [&]() -> forms::Backend& { return display; }, o, e);
            return std::to_string(status) + "\n" +
                   (display.Boxes().empty() ? std::string() : display.Boxes().front().text);
        });
        // The leading 0 shows that the program still started and ended normally after reporting
        // the file.
        EXPECT_EQ(shown.rfind("0\nCannot read " + ConfigPath() + ": ", 0), 0u) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        struct stat st {};
        ASSERT_EQ(::stat(ConfigPath().c_str(), &st), 0);
        EXPECT_TRUE(c.stillThere(st));  // Exit did not replace it
    }
}

TEST_F(AppStartTest, StoredSettingsAreUsedAndAFileOnTheCommandLineIsRemembered) {
    ASSERT_EQ(::mkdir((home.FilePath("config") + "/annotrix").c_str(), 0700), 0);
    // The keys are given in mixed case and the two export files in reverse order; the file written
    // at Exit has FIGURINE in capitals and EXPORTFILE1 before EXPORTFILE2.
    std::ofstream(ConfigPath()) << "figurine=1\r\nWHITEPIECECOLOR=4\r\nEXPORTFILE2=/b\r\n"
                                   "EXPORTFILE1=/a\r\n";
    const std::string pgn = home.FilePath("my games.pgn");
    std::ofstream(pgn) << "[Event \"x\"]\n\n1. e4 *\n";
    char32_t squareA1 = 0;
    int squareA1Colour = -1;
    backend.PushAction([&] {
        squareA1 = backend.CellAt(1, 8).ch;
        squareA1Colour = backend.CellAt(1, 8).fg;
    });
    backend.PushCtrl('x');
    // The spaces in front of the name are dropped, while the one inside "my games.pgn" stays, as
    // PGNSOURCEFILE shows below.
    EXPECT_EQ(Run({"  " + pgn}), 0);
    // White's rook on a1 uses the filled figure; the piece colour 4 from the file tells the sides
    // apart.
    EXPECT_EQ(squareA1, U'♜');
    EXPECT_EQ(squareA1Colour, 4);  // only one colour set: the standard colours do not apply
    EXPECT_EQ(ReadAll(ConfigPath()),
              "DEFAULTPLAYER=Zanderkoff, Quill\r\nPGNSOURCEFILE=" + pgn + "\r\nPGNDIR=\r\n"
              "WHITEPIECECOLOR=4\r\nBLACKPIECECOLOR=0\r\nWHITESQUARECOLOR=0\r\n"
              "BLACKSQUARECOLOR=0\r\nFIGURINE=1\r\nEXPORTFILE1=/a\r\nEXPORTFILE2=/b\r\n"
              "FLIPBOARD=0\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n");
}

TEST_F(AppStartTest, AnEndWithoutExitLeavesTheSettingsAloneButRemovesTheWorkingFiles) {
    backend.PushCtrl('v');
    // The script runs dry: the headless display reports Quit, as a hang-up would.
    EXPECT_EQ(Run({}), 0);
    // The first run wrote FIGURINE=0 before Ctrl+V changed it in memory. Still finding 0 shows
    // that ending without Exit saves nothing.
    EXPECT_NE(ReadAll(ConfigPath()).find("FIGURINE=0\r\n"), std::string::npos);
    EXPECT_EQ(EntriesIn(home.FilePath("tmp")), 0);
}

}  // namespace
}  // namespace ui
