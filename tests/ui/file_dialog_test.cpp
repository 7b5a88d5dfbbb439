// The file dialog on a temporary directory tree: the calling protocol, patterns, directory and
// drive changes, typed names, double clicks, Cancel, and the failures it reports.
#include "ui/file_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/file_lists_fs.h"
#include "forms/headless_backend.h"
#include "forms/message_box.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Runs the file dialog on a small real directory tree with a headless backend. RunFileDialog
// returns when the dialog closes, so each test first queues its script: keys, clicks, box answers,
// and actions that look at the controls while the dialog is up. The script therefore has to end in
// a choice or a Cancel. The outcome is read from the FileChoice and from `dir`, which goes in as
// the starting directory and comes back as the one last shown. SetUp builds the tree anew, and
// TearDown removes it and restores HOME, which two tests point into the tree.
struct FileDialogTest : ::testing::Test {
    forms::HeadlessBackend backend;
    forms::Application app{backend};
    std::string root;
    std::string savedHome;
    // Tells a HOME that was not set from one set to an empty string, so that TearDown can bring
    // back either.
    bool hadHome = false;

    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's trees; the
        // removal that follows clears what an earlier run with the same id may have left.
        root = (fs::temp_directory_path() / ("filedialog-" + std::to_string(::getpid()))).string();
        fs::remove_all(root);
        fs::create_directories(root + "/Games/deeper");
        fs::create_directories(root + "/Openings");
        // Extensions in both cases, with .txt files beside them, let the tests see that a pattern
        // ignores case and still filters.
        for (const char* f : {"Games/a.pgn", "Games/B.PGN", "Games/notes.txt", "z.pgn", "top.txt"})
            std::ofstream(root + "/" + f) << "x";
        if (const char* h = std::getenv("HOME")) {
            hadHome = true;
            savedHome = h;
        }
    }
    void TearDown() override {
        if (hadHome)
            ::setenv("HOME", savedHome.c_str(), 1);
        else
            ::unsetenv("HOME");
        fs::remove_all(root);
    }

    // Keeps the order of the list, so a comparison checks the sorting too: a.pgn before B.PGN
    // means that case is ignored, as plain byte order would put the capital first.
    static Names Listed(const FileDialog& d) {
        Names out;
        for (int i = 0; i < d.filOpenList.ListCount(); ++i) out.push_back(d.filOpenList.List(i));
        return out;
    }
    // Puts the focus in the name box (which selects its text), types, and presses Enter.
    void TypeName(FileDialog& d, const std::string& text) {
        // The focus moves when the script gets there, not when TypeName is called, since the
        // dialog is not running yet. The action holds a reference to d, which must outlive the
        // run.
        backend.PushAction([&d] { d.txtOpenFile.SetFocus(); });
        backend.PushText(text);
        backend.PushKey(forms::kKeyEnter);
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const forms::BoxRecord& b : backend.Boxes()) out.push_back(b.text);
        return out;
    }
};

TEST_F(FileDialogTest, OpensInTheRememberedDirectoryWithTheLayoutAndPattern) {
    FileDialog d;
    std::string dir = root;
    backend.PushAction([&] {
        EXPECT_TRUE(d.frmCmnDlg.Visible());
        EXPECT_EQ(d.frmCmnDlg.Caption(), "File Open");
        EXPECT_EQ(d.lblOpenPath.Caption(), root);
        EXPECT_EQ(d.dirOpenList.Path(), root);
        EXPECT_EQ(d.filOpenList.Path(), root);
        EXPECT_EQ(d.filOpenList.Pattern(), "*.PGN");  // patterns are kept in capitals
        // The pattern drops top.txt, and the .pgn files in Games are one level down.
        EXPECT_EQ(Listed(d), Names{"z.pgn"});
        // Worked out from the drives of the machine at hand, because the temporary directory need
        // not be on the same drive everywhere.
        EXPECT_EQ(d.drvOpenList.Drive(), forms::DriveOfPath(forms::SystemDrives(), root));
        EXPECT_TRUE(d.cmdOpenOK.Default());
        EXPECT_TRUE(d.cmdOpenCancel.Cancel());
        EXPECT_TRUE(d.txtOpenFile.HasFocus());
        // Row() reads the painted screen, so the dialog is drawn first.
        app.Render();
        // The framed window at (1, 9): caption in the top border, client from (10, 2).
        EXPECT_NE(backend.Row(1).find("File Open"), std::string::npos);
        EXPECT_NE(backend.Row(3).find("File Name:"), std::string::npos);
        EXPECT_NE(backend.Row(2).find("OK"), std::string::npos);
        EXPECT_NE(backend.Row(5).find("Cancel"), std::string::npos);
    });
    backend.PushKey(forms::kKeyEscape);
    FileChoice c = RunFileDialog(d, dir, kFileOpenTitle);
    EXPECT_TRUE(c.cancelled);
    // The Cancel button's tag records how the dialog ended: "TRUE" after Cancel, "FALSE" after a
    // choice, and empty while it is still open.
    EXPECT_EQ(d.cmdOpenCancel.Tag(), "TRUE");
    EXPECT_TRUE(c.path.empty());
    EXPECT_FALSE(backend.Starved());
}

TEST_F(FileDialogTest, OkWithThePatternReappliesItInCapitals) {
    FileDialog d;
    std::string dir = root + "/Games";
    // A typed name with a wildcard becomes the new pattern and leaves the dialog open, so the
    // script goes on until Escape.
    TypeName(d, "*.pgn");
    backend.PushAction([&] {
        EXPECT_TRUE(d.frmCmnDlg.Visible());
        EXPECT_EQ(d.txtOpenFile.Text(), "*.PGN");
        EXPECT_EQ(Listed(d), (Names{"a.pgn", "B.PGN"}));  // letters match in any case
    });
    TypeName(d, "*.txt");
    backend.PushAction([&] {
        EXPECT_EQ(d.filOpenList.Pattern(), "*.TXT");
        EXPECT_EQ(d.txtOpenFile.Text(), "*.TXT");
        EXPECT_EQ(Listed(d), Names{"notes.txt"});
    });
    backend.PushKey(forms::kKeyEscape);
    EXPECT_TRUE(RunFileDialog(d, dir, kFileOpenTitle).cancelled);
    EXPECT_TRUE(backend.Boxes().empty());
}

TEST_F(FileDialogTest, WaysOfChoosingAFile) {
    struct Case {
        const char* name;
        // The fixture is passed in because the lambdas in the table capture nothing.
        std::function<void(FileDialogTest&, FileDialog&)> script;
        // The directory is relative to root, so "" stands for root itself.
        std::string fileName, directory;
    };
    const Case cases[] = {
        {"typed name",
         [](FileDialogTest& t, FileDialog& d) { t.TypeName(d, "B.PGN"); }, "B.PGN", "/Games"},
        {"click then OK",
         [](FileDialogTest& t, FileDialog& d) {
             // The list's first row is at screen (10 + 0, 2 + 3).
             t.backend.PushClickOn(d.filOpenList, 1, 0);
             // One click copies the name into the box and no more; the choice waits for OK.
             t.backend.PushAction([&d] { EXPECT_EQ(d.txtOpenFile.Text(), "a.pgn"); });
             t.backend.PushClickOn(d.cmdOpenOK, 2, 1);
         },
         "a.pgn", "/Games"},
        {"double click",
         [](FileDialogTest& t, FileDialog& d) {
             t.backend.PushAction([&t, &d] {
                 // The rectangle is read once the dialog is up, and the clicks are queued from
                 // inside the running script. Row offset 1 is the second name, B.PGN.
                 const forms::Rect r = d.filOpenList.ScreenRect();
                 t.backend.PushClick(r.x + 1, r.y + 1);
                 t.backend.PushDoubleClick(r.x + 1, r.y + 1);
             });
         },
         "B.PGN", "/Games"},
        {"typed path",
         [](FileDialogTest& t, FileDialog& d) { t.TypeName(d, "../z.pgn"); }, "z.pgn", ""},
    };
    for (const Case& c : cases) {
        FileDialog d;
        std::string dir = root + "/Games";
        c.script(*this, d);
        FileChoice choice = RunFileDialog(d, dir, kFileOpenTitle);
        EXPECT_FALSE(choice.cancelled) << c.name;
        EXPECT_EQ(d.cmdOpenCancel.Tag(), "FALSE") << c.name;
        EXPECT_EQ(choice.fileName, c.fileName) << c.name;
        EXPECT_EQ(choice.directory, root + c.directory) << c.name;
        // A choice also moves the remembered directory: ../z.pgn typed in Games leaves dir at
        // root.
        EXPECT_EQ(dir, root + c.directory) << c.name;
        // The ".." of the typed path is resolved, giving root + "/z.pgn" rather than a path
        // through Games.
        EXPECT_EQ(choice.path, root + c.directory + "/" + c.fileName) << c.name;
        EXPECT_TRUE(fs::is_regular_file(choice.path)) << c.name;
        EXPECT_FALSE(backend.Starved()) << c.name;
    }
    EXPECT_TRUE(backend.Boxes().empty());
}

// With acceptNew a name that is not on disk can be chosen, but its directory must exist:
// missing/new.txt is refused for its path. Without it, new.txt is refused as a missing file.
TEST_F(FileDialogTest, ANewNameIsTakenOnlyWhenAskedForAndItsDirectoryExists) {
    struct Case {
        const char* typed;
        bool acceptNew;
        bool chosen;
        std::string directory;  // where it was chosen, or
        std::string refusal;    // the message that refused it
    } cases[] = {
        {"new.txt", true, true, "/Games", ""},
        {"../Openings/new.txt", true, true, "/Openings", ""},
        {"missing/new.txt", true, false, "", "Path not found"},
        {"new.txt", false, false, "", "File Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.acceptNew ? " (new names)" : ""));
        // The backend is shared by all the cases, so boxes are counted from where the previous
        // case left off.
        const std::size_t boxes = backend.Boxes().size();
        FileDialog d;
        std::string dir = root + "/Games";
        TypeName(d, c.typed);
        // A refusal keeps the dialog open, so the script first answers the message and then
        // cancels.
        if (!c.chosen) {
            backend.PushBoxAnswer(forms::kIdOk);
            backend.PushKey(forms::kKeyEscape);
        }
        const FileChoice choice = RunFileDialog(d, dir, kExportToFileTitle, "*.*", c.acceptNew);
        EXPECT_FALSE(backend.Starved());
        EXPECT_EQ(choice.cancelled, !c.chosen);
        if (c.chosen) {
            EXPECT_EQ(choice.fileName, "new.txt");
            EXPECT_EQ(choice.path, root + c.directory + "/new.txt");
            EXPECT_EQ(backend.Boxes().size(), boxes);
        } else {
            ASSERT_EQ(backend.Boxes().size(), boxes + 1);
            EXPECT_EQ(backend.Boxes().back().text, c.refusal);
        }
        EXPECT_FALSE(fs::exists(root + "/Games/new.txt"));  // choosing writes nothing
    }
}

// The extension must belong to the last part of the path and follow a name: the dot in /x.d/noext
// is the directory's, and .hidden starts with its dot. A target that is itself a pattern also
// falls back to *.*. The case is kept, so games.PGN gives *.PGN.
TEST(FileDialogPattern, ABrowseStartsWithTheTargetsExtension) {
    struct Case {
        const char* target;
        const char* pattern;
    } cases[] = {{"", "*.*"},           {"/x/out.txt", "*.txt"}, {"games.PGN", "*.PGN"},
                 {"/x/noext", "*.*"},   {"/x.d/noext", "*.*"},   {".hidden", "*.*"},
                 {"/x/*.pgn", "*.*"}};
    for (const Case& c : cases) EXPECT_EQ(PatternForTarget(c.target), c.pattern) << c.target;
}

TEST_F(FileDialogTest, LongNamesEndInAnEllipsisAndTheNameBoxShowsThemWhole) {
    const std::string longDir = root + "/Long";
    fs::create_directories(longDir);
    // The names differ in the last digit of the round alone, so their first 15 characters,
    // tournament-2023, cannot tell them apart; the name box has to.
    const std::string first = "tournament-2023-round-01.pgn", second = "tournament-2023-round-02.pgn";
    for (const std::string& f : {first, second, std::string("short.pgn")})
        std::ofstream(longDir + "/" + f) << "x";
    FileDialog d;
    // Filled by the actions while the dialog runs and checked after it has closed.
    std::vector<std::string> rows;
    std::string boxAfterDown;
    backend.PushAction([&] {
        app.Render();
        const forms::Rect r = d.filOpenList.ScreenRect();
        for (int y = 0; y < 3; ++y) {
            // The list's cells (ASCII names, and the ellipsis as UTF-8).
            std::string text;
            for (int x = r.x; x < r.x + r.w; ++x) {
                const char32_t c = backend.CellAt(x, r.y + y).ch;
                text += c == U'…' ? std::string("…") : std::string(1, static_cast<char>(c));
            }
            rows.push_back(text);
        }
        d.filOpenList.SetFocus();
    });
    // The list is in name order, short.pgn first, so the third row is round 02. The name box
    // follows the highlight without Enter.
    for (int i = 0; i < 3; ++i) backend.PushKey(forms::kKeyDown);  // to the third name
    backend.PushAction([&] { boxAfterDown = d.txtOpenFile.Text(); });
    backend.PushKey(forms::kKeyEscape);
    std::string dir = longDir;
    RunFileDialog(d, dir, kFileOpenTitle);

    ASSERT_EQ(rows.size(), 3u);
    const int width = d.filOpenList.Width();
    // As much of a long name as fits, the last cell "…"; a short name whole.
    EXPECT_EQ(rows[0].rfind("short.pgn ", 0), 0u) << rows[0];
    for (int i = 1; i < 3; ++i) {
        const std::string& name = i == 1 ? first : second;
        // rfind with position 0 tests for a prefix: it gives 0 if the row starts with the text and
        // npos otherwise.
        EXPECT_EQ(rows[i].rfind(name.substr(0, 15), 0), 0u) << rows[i];
        EXPECT_NE(rows[i].find("…"), std::string::npos) << rows[i];
        // find counts bytes, but with plain ASCII before the ellipsis the offset is also its
        // column. The last cell, width - 1, and the one before it both pass.
        EXPECT_GE(static_cast<int>(rows[i].find("…")), width - 2) << rows[i];
    }
    EXPECT_EQ(boxAfterDown, second);
}

TEST_F(FileDialogTest, UnknownNamesAreRefusedAndTheDialogStays) {
    FileDialog d;
    std::string dir = root + "/Games";
    TypeName(d, "missing.pgn");
    backend.PushBoxAnswer(forms::kIdOk);
    // Names keep their case: the list holds a.pgn, not A.PGN.
    TypeName(d, "A.PGN");
    backend.PushBoxAnswer(forms::kIdOk);
    // An empty name chooses nothing either; the box shows the pattern again.
    backend.PushAction([&] { d.txtOpenFile.SetText(""); });
    backend.PushKey(forms::kKeyEnter);
    backend.PushAction([&] {
        EXPECT_TRUE(d.frmCmnDlg.Visible());
        EXPECT_EQ(d.txtOpenFile.Text(), "*.PGN");
        EXPECT_EQ(d.filOpenList.Pattern(), "*.PGN");
        // Two refusals and an empty name have not ended the dialog, so the tag is not set yet.
        EXPECT_EQ(d.cmdOpenCancel.Tag(), "");
    });
    backend.PushClickOn(d.cmdOpenCancel, 2, 1);
    FileChoice choice = RunFileDialog(d, dir, kExportToFileTitle);
    EXPECT_TRUE(choice.cancelled);
    // Three attempts but two messages: the empty name brings the pattern back without one.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"File Not Found", "File Not Found"}));
    // The messages carry the title that was given to the dialog.
    for (const forms::BoxRecord& b : backend.Boxes()) EXPECT_EQ(b.title, "Export to File");
    EXPECT_FALSE(backend.Starved());
}

TEST_F(FileDialogTest, DirectoryChangesMoveTheListsAndCancelKeepsTheDirectory) {
    FileDialog d;
    std::string dir = root;
    // A directory name typed and OK opens it; the box shows the pattern.
    TypeName(d, "Games");
    backend.PushAction([&] {
        EXPECT_EQ(d.dirOpenList.Path(), root + "/Games");
        EXPECT_EQ(d.filOpenList.Path(), root + "/Games");
        EXPECT_EQ(d.lblOpenPath.Caption(), root + "/Games");
        EXPECT_EQ(d.txtOpenFile.Text(), "*.PGN");
        EXPECT_EQ(Listed(d), (Names{"a.pgn", "B.PGN"}));
        // A directory highlighted in the list (not opened) becomes current on OK.
        ASSERT_EQ(d.dirOpenList.ListCount(), 1);
        // Subdirectories count from 0 and the directories above have negative indexes, so 0 is
        // "deeper", the one subdirectory of Games. Highlighting it leaves Path as it was until OK.
        d.dirOpenList.SetListIndex(0);
        EXPECT_EQ(d.dirOpenList.Path(), root + "/Games");
    });
    backend.PushClickOn(d.cmdOpenOK, 2, 1);
    backend.PushAction([&] {
        EXPECT_EQ(d.dirOpenList.Path(), root + "/Games/deeper");
        EXPECT_EQ(d.filOpenList.Path(), root + "/Games/deeper");
        EXPECT_TRUE(Listed(d).empty());
        // Going up through the directory tree: List(-3) is root.
        d.dirOpenList.SetPath(d.dirOpenList.List(-3));
        // Seen from Games/deeper, -1 is that directory, -2 is Games and -3 is root. Setting the
        // path of the directory list is enough to bring the file list and the label along.
        EXPECT_EQ(d.filOpenList.Path(), root);
        EXPECT_EQ(d.lblOpenPath.Caption(), root);
        EXPECT_EQ(Listed(d), Names{"z.pgn"});
    });
    backend.PushKey(forms::kKeyEscape);
    FileChoice choice = RunFileDialog(d, dir, kFileOpenTitle);
    EXPECT_TRUE(choice.cancelled);
    EXPECT_EQ(dir, root);  // the directory last shown
    EXPECT_TRUE(backend.Boxes().empty());
}

TEST_F(FileDialogTest, DriveListMovesToAnotherDriveAndBack) {
    // The home directory is one of the drives; make it a directory of the tree.
    const std::string home = root + "/Openings";
    ::setenv("HOME", home.c_str(), 1);
    // A file that matches the default pattern and is found in no other directory, so the listing
    // proves the move.
    std::ofstream(home + "/sicilian.pgn") << "x";
    FileDialog d;
    std::string dir = root + "/Games";
    backend.PushAction([&] {
        d.drvOpenList.Reload();
        // Games lies outside Openings, so the dialog starts on another drive and picking home is a
        // real change.
        ASSERT_NE(d.drvOpenList.Drive(), home);
        // Setting the text works like picking the drive: the directory list moves there and the
        // file list follows.
        d.drvOpenList.SetText(home);
        EXPECT_EQ(d.dirOpenList.Path(), home);
        EXPECT_EQ(d.filOpenList.Path(), home);
        EXPECT_EQ(Listed(d), Names{"sicilian.pgn"});
        // Going back to the directory tree's drive through the directory list.
        d.dirOpenList.SetPath(root + "/Games");
        // The link works the other way too: a new path in the directory list moves the drive list.
        EXPECT_EQ(d.drvOpenList.Drive(), forms::DriveOfPath(forms::SystemDrives(), root));
        EXPECT_EQ(Listed(d), (Names{"a.pgn", "B.PGN"}));
    });
    backend.PushKey(forms::kKeyEscape);
    RunFileDialog(d, dir, kFileOpenTitle);
    EXPECT_EQ(dir, root + "/Games");
    EXPECT_TRUE(backend.Boxes().empty());
}

TEST_F(FileDialogTest, VanishedDirectoriesAreReportedOrReplaced) {
    {
        // A remembered directory that is gone: the current directory, without a message.
        FileDialog d;
        std::string dir = root + "/gone";
        backend.PushAction([&] { EXPECT_EQ(d.dirOpenList.Path(), forms::CurrentDirectory()); });
        backend.PushKey(forms::kKeyEscape);
        RunFileDialog(d, dir, kFileOpenTitle);
        // The replacement reaches the caller as well: dir no longer names the missing directory.
        EXPECT_EQ(dir, forms::CurrentDirectory());
        EXPECT_TRUE(backend.Boxes().empty());
    }
    {
        // The drive of the shown directory is gone when another one is picked: the message, and
        // the drive list goes back to the directory shown.
        const std::string home = root + "/Openings";
        ::setenv("HOME", home.c_str(), 1);
        FileDialog d;
        std::string dir = root + "/Games";
        backend.PushAction([&] {
            d.drvOpenList.Reload();
            // The order matters: the drive list has to read home while it exists, so that there is
            // a drive to pick whose directory is then gone.
            fs::remove_all(home);
        });
        // An action of its own, because the message it raises is answered by the next item of the
        // script; the checks have to wait until that is done.
        backend.PushAction([&] { d.drvOpenList.SetText(home); });
        backend.PushBoxAnswer(forms::kIdOk);
        backend.PushAction([&] {
            EXPECT_EQ(d.dirOpenList.Path(), root + "/Games");
            EXPECT_EQ(d.drvOpenList.Drive(), forms::DriveOfPath(forms::SystemDrives(), root));
        });
        backend.PushKey(forms::kKeyEscape);
        RunFileDialog(d, dir, kFileOpenTitle);
        // The first block raised no box, so the one counted here belongs to the lost drive.
        ASSERT_EQ(backend.Boxes().size(), 1u);
        EXPECT_EQ(backend.Boxes()[0].text, "Path not found");
        EXPECT_EQ(backend.Boxes()[0].title, "File Open");
        EXPECT_EQ(dir, root + "/Games");
        EXPECT_FALSE(backend.Starved());
    }
}

TEST_F(FileDialogTest, AFileInTheRootJoinsWithOneSlash) {
    std::string dir = "/";
    FileDialog d;
    std::string first;
    backend.PushAction([&] {
        // The test cannot put a file in the root directory, so it takes whatever is there, under a
        // pattern that also lets through names without an extension.
        d.filOpenList.SetPattern("*");
        // With nothing to choose, Escape ends the dialog and `first` stays empty.
        if (d.filOpenList.ListCount() == 0) {
            backend.PushKey(forms::kKeyEscape);
            return;
        }
        first = d.filOpenList.List(0);
        d.filOpenList.SetListIndex(0);
        backend.PushKey(forms::kKeyEnter);
    });
    FileChoice choice = RunFileDialog(d, dir, kFileOpenTitle);
    // The skip waits until the dialog has closed, since GTEST_SKIP inside the action would return
    // from the lambda alone.
    if (first.empty()) GTEST_SKIP() << "no file in the root directory";
    EXPECT_FALSE(choice.cancelled);
    // Joining "/" and the name with another slash between them would give "//" at the front.
    EXPECT_EQ(choice.path, "/" + first);
}

TEST_F(FileDialogTest, EachUseStartsAfresh) {
    std::string dir = root + "/Games";
    backend.PushKey(forms::kKeyEscape);
    // This overload is given no dialog by the caller, so the two uses share nothing but dir.
    FileChoice first = RunFileDialog(dir, kFileOpenTitle, "*.txt");
    EXPECT_TRUE(first.cancelled);
    // The second use starts from the remembered directory and its own pattern.
    backend.PushText("a.pgn");
    // No SetFocus is needed: the name box has the focus when the dialog opens, and the typed name
    // replaces the pattern in it.
    backend.PushKey(forms::kKeyEnter);
    FileChoice second = RunFileDialog(dir, kFileOpenTitle);
    EXPECT_FALSE(second.cancelled);
    EXPECT_EQ(second.path, root + "/Games/a.pgn");
    EXPECT_FALSE(backend.Starved());
}

TEST_F(FileDialogTest, ThePgnListShowsCompressedCollectionsUnderItsOwnPattern) {
    // Under *.PGN the .zst and .GZ copies of .pgn files are listed, in any case. Left out are
    // e.txt.gz, whose inner extension differs, f.zst, which has none, and g.pgn.bz2, whose
    // compression is not among those listed.
    for (const char* f : {"Games/c.pgn.zst", "Games/d.PGN.GZ", "Games/e.txt.gz", "Games/f.zst",
                          "Games/g.pgn.bz2"})
        std::ofstream(root + "/" + f) << "x";
    std::string dir = root + "/Games";
    FileDialog d;
    backend.PushAction([&] {
        EXPECT_EQ(d.txtOpenFile.Text(), "*.PGN");  // the caption the user sees stays the same
        EXPECT_EQ(Listed(d), (Names{"a.pgn", "B.PGN", "c.pgn.zst", "d.PGN.GZ"}));
    });
    // A pattern typed in the dialog keeps the compressed copies of what it matches.
    TypeName(d, "*.txt");
    backend.PushAction([&] { EXPECT_EQ(Listed(d), (Names{"e.txt.gz", "notes.txt"})); });
    backend.PushKey(forms::kKeyEscape);
    RunFileDialog(d, dir, kFileOpenTitle);
    // Another dialog's pattern lists its own files only.
    FileDialog other;
    // Here *.txt comes from the caller and e.txt.gz stays out, though the same pattern typed in
    // the PGN dialog listed it.
    backend.PushAction([&] { EXPECT_EQ(Listed(other), Names{"notes.txt"}); });
    backend.PushKey(forms::kKeyEscape);
    RunFileDialog(other, dir, kExportToFileTitle, "*.txt");
    EXPECT_FALSE(backend.Starved());
}

}  // namespace
}  // namespace ui
