// Drive, directory and file lists over a temporary directory: patterns, the FileName rules,
// the directory tree indices, and directories that vanish or cannot be read.
#include "forms/file_lists.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "forms/application.h"
#include "forms/file_lists_fs.h"
#include "forms/form.h"
#include "forms/headless_backend.h"

namespace forms {
namespace {

namespace fs = std::filesystem;

struct FileListsTest : ::testing::Test {
    HeadlessBackend backend;
    Application app{backend};
    Form form{"frmCmnDlg", "File Open"};
    FileListBox files{"filOpenList"};
    DirListBox dirs{"dirOpenList"};
    std::string root;
    std::vector<std::string> log;

    void SetUp() override {
        root = (fs::temp_directory_path() / ("filelists-" + std::to_string(::getpid()))).string();
        fs::remove_all(root);
        fs::create_directories(root + "/Games");
        fs::create_directories(root + "/Openings");
        fs::create_directories(root + "/empty");
        for (const char* f : {"Games/a.pgn", "Games/B.PGN", "Games/notes.txt", "z.pgn"})
            std::ofstream(root + "/" + f) << "x";
        form.SetGeometry(1, 9, 22, 58);
        files.SetGeometry(3, 0, 15, 17);
        dirs.SetGeometry(3, 18, 15, 23);
        form.Add(files);
        form.Add(dirs);
        files.PathChange = [this] { log.push_back("path " + files.Path()); };
        files.PatternChange = [this] { log.push_back("pattern " + files.Pattern()); };
        files.Click = [this] { log.push_back("click " + files.FileName()); };
        files.DblClick = [this] { log.push_back("dblclick " + files.FileName()); };
        dirs.Change = [this] { log.push_back("dir " + dirs.Path()); };
        form.Show();
    }
    void TearDown() override {
        ::chmod((root + "/Games").c_str(), 0755);
        fs::remove_all(root);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (int i = 0; i < files.ListCount(); ++i) out.push_back(files.List(i));
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(FileListsTest, PatternsFilterTheFilesAndRaisePatternChangeOnlyOnChange) {
    ASSERT_TRUE(files.SetPath(root + "/Games"));
    EXPECT_EQ(Listed(), (Names{"a.pgn", "B.PGN", "notes.txt"}));  // "*.*" at first
    files.SetPattern("*.pgn");
    EXPECT_EQ(Listed(), (Names{"a.pgn", "B.PGN"}));  // letters in any case
    files.SetPattern("*.pgn");
    files.SetPattern("*.txt;*.PGN");
    EXPECT_EQ(Listed(), (Names{"a.pgn", "B.PGN", "notes.txt"}));
    files.SetPattern("?.pgn");
    EXPECT_EQ(Listed(), (Names{"a.pgn", "B.PGN"}));
    EXPECT_EQ(log, (Names{"path " + root + "/Games", "pattern *.pgn", "pattern *.txt;*.PGN",
                          "pattern ?.pgn"}));
}

// A PatternChange handler that rewrites the pattern in capitals (as the file dialog does)
// ends after one round, and typing the pattern again in small letters re-applies it.
TEST_F(FileListsTest, PatternChangeHandlerMayRewriteThePattern) {
    ASSERT_TRUE(files.SetPath(root + "/Games"));
    int rounds = 0;
    files.PatternChange = [&] {
        ++rounds;
        std::string upper = files.Pattern();
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        files.SetPattern(upper);
    };
    files.SetPattern("*.pgn");
    EXPECT_EQ(files.Pattern(), "*.PGN");
    EXPECT_EQ(rounds, 2);  // "*.pgn", then "*.PGN"; the same text again raises nothing
    rounds = 0;
    EXPECT_TRUE(files.SetFileName("*.pgn"));
    EXPECT_EQ(files.Pattern(), "*.PGN");
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(Listed(), (Names{"a.pgn", "B.PGN"}));
}

TEST_F(FileListsTest, FileNameTakesAPatternADirectoryOrAListedFile) {
    ASSERT_TRUE(files.SetPath(root + "/Games"));
    struct Step {
        const char* name;
        bool ok;
        const char* event;  // what the step raised, "" for nothing
    };
    const std::string games = root + "/Games";
    const Step steps[] = {
        {"*.TXT", true, "pattern *.TXT"},
        {"notes.txt", true, "dblclick notes.txt"},
        {"missing.pgn", true, ""},  // neither pattern, directory nor listed file
        {"..", true, "path "},      // a relative directory (root appended below)
        {"Games/*.pgn", true, "path |pattern *.pgn"},
        {"a.pgn", true, "dblclick a.pgn"},
        {"nowhere/x.pgn", false, ""},
    };
    std::string failure;
    for (const Step& s : steps) {
        log.clear();
        const platform::Status done = files.SetFileName(s.name);
        EXPECT_EQ(done.ok, s.ok) << s.name;
        if (!done) failure = done.message;
        std::string joined;
        for (const std::string& l : log) joined += (joined.empty() ? "" : "|") + l;
        std::string expect = s.event;
        if (expect.rfind("path ", 0) == 0) {
            const std::string dir = std::string(s.name) == ".." ? root : games;
            expect.replace(0, 5, "path " + dir);
        }
        EXPECT_EQ(joined, expect) << s.name;
    }
    EXPECT_EQ(failure, "Path not found");
    EXPECT_EQ(files.Path(), games);  // a failed step leaves the list where it was
    EXPECT_EQ(files.FileName(), "a.pgn");

    log.clear();
    EXPECT_TRUE(files.SetFileName(root + "/Openings/"));  // an absolute directory
    EXPECT_EQ(files.Path(), root + "/Openings");
    EXPECT_TRUE(Listed().empty());
}

TEST_F(FileListsTest, ClickAndDoubleClickOnTheList) {
    ASSERT_TRUE(files.SetPath(root + "/Games"));
    files.SetFocus();
    log.clear();
    // The list's first row is screen row 1 + 1 + 3 = 5, its first column 10.
    app.Dispatch(Event::Mouse(MouseAction::Press, 12, 6));
    app.Dispatch(Event::Mouse(MouseAction::Release, 12, 6));
    app.Dispatch(Event::Mouse(MouseAction::DoubleClick, 12, 6));
    app.Dispatch(Event::KeyPress(kKeyDown));
    EXPECT_EQ(log, (Names{"click B.PGN", "dblclick B.PGN", "click notes.txt"}));
    app.Render();
    EXPECT_EQ(backend.CellAt(10, 5).ch, U'a');
    EXPECT_EQ(backend.CellAt(10, 7).bg, 1);  // the chosen file is highlighted
}

TEST_F(FileListsTest, DirectoryListShowsTheTreeAndOpensEntries) {
    ASSERT_TRUE(dirs.SetPath(root));
    EXPECT_EQ(dirs.Path(), root);
    EXPECT_EQ(dirs.List(-1), root);
    EXPECT_EQ(dirs.ListIndex(), -1);
    EXPECT_EQ(dirs.ListCount(), 3);
    EXPECT_EQ(dirs.List(0), root + "/empty");  // sorted without regard to case
    EXPECT_EQ(dirs.List(1), root + "/Games");
    const std::vector<std::string> chain = PathChain(root);
    EXPECT_EQ(dirs.List(-static_cast<int>(chain.size())), "/");
    EXPECT_EQ(dirs.List(-static_cast<int>(chain.size()) - 1), "");

    log.clear();
    EXPECT_TRUE(dirs.SetPath(root));  // the same path: no Change
    dirs.SetFocus();
    app.Dispatch(Event::KeyPress(kKeyDown));
    app.Dispatch(Event::KeyPress(kKeyDown));
    EXPECT_EQ(dirs.ListIndex(), 1);  // moving the highlight opens nothing
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(dirs.SetPath(dirs.List(dirs.ListIndex())));  // what the dialog's OK does
    EXPECT_EQ(log, (Names{"dir " + root + "/Games"}));
    EXPECT_EQ(dirs.ListCount(), 0);

    EXPECT_TRUE(dirs.SetPath(".."));
    EXPECT_EQ(dirs.Path(), root);
    const platform::Status notDirectory = dirs.SetPath(root + "/z.pgn");  // a file is no directory
    EXPECT_FALSE(notDirectory.ok);
    EXPECT_EQ(notDirectory.message, "Path not found");
    EXPECT_EQ(dirs.Path(), root);

    // Double click on a subdirectory row opens it. Rows: chain, then the subdirectories.
    log.clear();
    const int firstSubRow = 2 + 3 + static_cast<int>(chain.size());
    app.Dispatch(Event::Mouse(MouseAction::DoubleClick, 30, firstSubRow + 2));
    EXPECT_EQ(log, (Names{"dir " + root + "/Openings"}));
}

TEST_F(FileListsTest, DirectoriesThatVanishOrCannotBeReadShowEmptyLists) {
    ASSERT_TRUE(files.SetPath(root + "/Games"));
    ASSERT_TRUE(dirs.SetPath(root + "/Games"));
    files.SetListIndex(0);
    if (::geteuid() != 0) {
        ::chmod((root + "/Games").c_str(), 0);
        files.Reload();
        EXPECT_EQ(files.ListCount(), 0);
        EXPECT_TRUE(files.SetPath(root + "/Games"));  // exists: entered, shown empty
        ::chmod((root + "/Games").c_str(), 0755);
    }
    fs::remove_all(root + "/Games");
    files.Reload();
    dirs.Reload();
    app.Render();
    EXPECT_EQ(files.ListCount(), 0);
    EXPECT_EQ(files.FileName(), "");
    EXPECT_EQ(dirs.ListCount(), 0);
    const platform::Status gone = files.SetPath(root + "/Games");
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.message, "Path not found");
}

TEST_F(FileListsTest, DriveListShowsTheDriveOfAPath) {
    DriveListBox drives("drvOpenList");
    drives.SetGeometry(2, 19, 1, 16);
    form.Add(drives);
    int changes = 0;
    drives.Change = [&] { ++changes; };
    ASSERT_TRUE(drives.SetDrive("/"));
    changes = 0;
    EXPECT_TRUE(drives.SetDrive(root + "/Games"));  // under the temp dir: the root drive
    EXPECT_EQ(drives.Drive(), DriveOfPath(SystemDrives(), root));
    EXPECT_EQ(changes, drives.Drive() == "/" ? 0 : 1);
    EXPECT_GE(drives.ListCount(), 1);
    EXPECT_EQ(drives.List(0), "/");
    drives.SetFocus();
    app.Dispatch(Event::KeyPress('x'));  // the drive cannot be typed over
    EXPECT_EQ(drives.Drive(), DriveOfPath(SystemDrives(), root));
}

}  // namespace
}  // namespace forms
