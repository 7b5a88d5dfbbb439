// The Export window on a headless backend: its layout, the choices clicked by name, the
// questions answered through the script, the files written, the clipboard through a fake, the
// recent-export list, Browse, and the hooks to the multiple export.
#include "ui/export_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/file_lists.h"
#include "forms/application.h"
#include "forms/headless_backend.h"
#include "forms/message_box.h"
#include "platform/temp_dir.h"
#include "tests/test_files.h"
#include "tests/ui/layout_check.h"

namespace ui {
namespace {

using testing::ControlPlace;
using testing::ExpectPlaces;

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Stands in for the system clipboard: each step goes through Call(), which notes its name in
// `calls` and succeeds unless `failing` names that step. A test can thus read the order of the
// steps afterwards, or set `failing` to "open" to make every Open() fail.
class FakeClipboard : public platform::ClipboardLayer {
public:
    bool SessionPresent() override { return Call("session"); }
    bool ServicesPresent() override { return Call("services"); }
    bool Open() override { return Call("open"); }
    bool Empty() override { return Call("empty"); }
    bool SetText(std::string_view t) override {
        text = t;
        return Call("set");
    }
    bool Close() override { return Call("close"); }
    Strings calls;
    std::string text;
    std::string failing;

private:
    bool Call(const std::string& name) {
        calls.push_back(name);
        return name != failing;
    }
};

using test_files::ReadAll;

// Holds the window with all it works on. Members are built in the order they are declared, so
// backend stands before app, state before session, and session, exportFiles and clipboard before
// w, which is given all three. A test queues its script first (clicks, typed names, checks, box
// answers) and then calls Open(), which plays it; state, exportFiles, w and the recorded boxes
// last through several openings.
struct ExportWindowTest : ::testing::Test {
    forms::HeadlessBackend backend;
    forms::Application app{backend};
    platform::TempDir dir;
    core::AppState state;
    core::Session session{state};
    Strings exportFiles;
    FakeClipboard clipboard;
    ExportWindow w{session, exportFiles, &clipboard};
    ExportContext context;

    void SetUp() override {
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
        position::WriteInitialPosition(context.position);
        // The seven tags are filled and the result 1-0 also ends the moves, so an export to a new
        // file with this context asks nothing. Tests that want a question clear Round or change
        // Result.
        pgn::GameHeader& h = context.header;
        h.Event = "Open";
        h.Site = "Bern";
        h.Date = "2001.05.06";
        h.Round = "1";
        h.White = "White, W";
        h.Black = "Black, B";
        h.Result = pgn::ResultOption::WhiteWins;
        context.movesText = "1. e4 e5 2. Qh5 1-0";
    }

    forms::Control& C(const char* name) {
        forms::Control* c = w.Export.Find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    void Click(const char* name) { backend.PushClickOn(C(name)); }
    // Replaces the text of the export-file box as if typed.
    void TypeFile(const std::string& text) {
        // Focus and clearing run as a script step, not at the call, so they take place in the open
        // dialog just before the keys queued after them arrive.
        backend.PushAction([this, text] {
            w.cmbExpFile.SetFocus();
            w.cmbExpFile.SetText("");
        });
        backend.PushText(text);
    }
    // The function runs when the script reaches it, inside Open(), not at the call. What it
    // captures by reference has to live until then.
    void Check(std::function<void()> f) { backend.PushAction(std::move(f)); }
    // Shows the dialog; the script queued so far runs inside it.
    bool Open() {
        // ShowExport() returns once the dialog is hidden, so a script has to end in something that
        // closes it: Esc, an export that goes through, or Cancel in the overwrite question. The
        // result tells whether the selection passed in was exported.
        bool used = w.ShowExport(context);
        EXPECT_FALSE(backend.Starved()) << "the script ran dry with the dialog open";
        EXPECT_FALSE(w.Export.Visible());
        return used;
    }
    void CloseWithEsc() { backend.PushKey(forms::kKeyEscape); }
    Strings BoxTexts() const {
        Strings out;
        for (const forms::BoxRecord& b : backend.Boxes()) out.push_back(b.text);
        return out;
    }
    std::string Out(const char* name = "out.txt") const { return dir.FilePath(name); }
};

TEST_F(ExportWindowTest, LayoutCaptionsAndTheStateAfterLoad) {
    // Each row gives name, parent, top, left, height, width and caption, with the place counted
    // from the parent: optExpDiagFEN at column 1 of pctDiag, itself at column 17 of picSubject, is
    // at column 18 there. An ampersand marks the letter used with Alt.
    const ControlPlace places[] = {
        {"picSubject", "Export", 0, 0, 3, 53, ""},
        {"optExpDiagOnly", "picSubject", 0, 0, 1, 17, "&Diagram Only:"},
        {"pctDiag", "picSubject", 0, 17, 1, 36, ""},
        {"optExpDiagFEN", "pctDiag", 0, 1, 1, 11, "Forsyth"},
        {"optExpDiagText", "pctDiag", 0, 14, 1, 8, "Text"},
        {"optExpDiagCheq", "pctDiag", 0, 24, 1, 11, "Cheq_tt"},
        {"optExpTextOnly", "picSubject", 1, 0, 1, 13, "&Text Only"},
        {"optExpSelected", "picSubject", 2, 0, 1, 22, "&Selected Text Only"},
        {"picHeadFoot", "Export", 4, 0, 5, 64, ""},
        {"chkExpAbove", "picHeadFoot", 0, 0, 1, 15, "Text Abo&ve:"},
        {"txtExpHeader", "picHeadFoot", 0, 15, 2, 48, ""},
        {"chkExpHeader", "picHeadFoot", 2, 0, 1, 20, "Add Game &Header?"},
        {"optHeadPGN", "picHeadFoot", 2, 21, 1, 8, "&PGN"},
        {"optHeadText", "picHeadFoot", 2, 30, 1, 10, "Te&xt"},
        {"chkExpBelow", "picHeadFoot", 3, 0, 1, 15, "Text Be&low:"},
        {"txtExpFooter", "picHeadFoot", 3, 15, 2, 48, ""},
        {"picExport", "Export", 10, 0, 3, 78, ""},
        {"Label1", "picExport", 0, 0, 1, 11, "Export to:"},
        {"cmbExpFile", "picExport", 1, 10, 1, 56, ""},
        {"cmdBrowse", "picExport", 0, 67, 3, 10, "&Browse"},
        {"optFile", "picExport", 1, 0, 1, 10, "&File"},
        {"optExp2Win", "picExport", 2, 0, 1, 21, "&Windows Clipboard"},
        {"chkExpOverwrite", "picExport", 2, 50, 1, 14, "&Overwrite?"},
        {"cmdExport", "Export", 0, 66, 3, 10, "&Export"},
        {"cmdExpCancel", "Export", 3, 66, 3, 10, "&Cancel"},
        {"cmdMultiple", "Export", 6, 65, 3, 13, "&Multiple..."},
        {"chkMultiple", "Export", 9, 65, 1, 13, "Multiple"},
        {"lblExportCtr", "Export", 9, 49, 1, 15, ""},
    };
    Check([&] {
        EXPECT_EQ(w.Export.Caption(), "Export Options");
        EXPECT_EQ(w.Export.Top(), 10);
        EXPECT_EQ(w.Export.Left(), 0);
        EXPECT_EQ(w.Export.Height(), 15);
        EXPECT_EQ(w.Export.Width(), 80);
        ExpectPlaces(w.Export, places);
        // Load chose "Text Only" and the PGN header; the rest is as created.
        EXPECT_TRUE(w.optExpTextOnly.Value());
        EXPECT_FALSE(w.optExpDiagOnly.Value());
        EXPECT_TRUE(w.optExpDiagFEN.Value());
        EXPECT_TRUE(w.optHeadPGN.Value());
        EXPECT_EQ(w.chkExpHeader.Value(), 1);
        EXPECT_EQ(w.chkExpAbove.Value(), 0);
        EXPECT_EQ(w.chkExpBelow.Value(), 0);
        EXPECT_EQ(w.chkExpOverwrite.Value(), 0);
        EXPECT_TRUE(w.optFile.Value());
        EXPECT_EQ(w.cmbExpFile.Text(), "");
        // No PGN file is open: no multiple export.
        EXPECT_FALSE(w.cmdMultiple.Visible());
        EXPECT_FALSE(w.chkMultiple.Visible());
        EXPECT_NE(backend.Row(10).find("Export Options"), std::string::npos) << backend.Row(10);
    });
    CloseWithEsc();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(w.ExportCancelRequested);
    EXPECT_TRUE(exportFiles.empty());
}

TEST_F(ExportWindowTest, DiagramChosenByClicksGoesToTheFileAndTheListRemembersIt) {
    Click("optExpDiagOnly");
    Click("optExpDiagCheq");
    Click("chkExpHeader");  // untick
    TypeFile("  " + Out("Diagram.txt") + " ");
    Click("cmdExport");
    Open();
    EXPECT_TRUE(BoxTexts().empty());
    const std::string text = ReadAll(Out("Diagram.txt"));
    // Each diagram line is ten characters and CR LF, 12 in all, so 24 characters hold the top
    // border and the first row.
    EXPECT_EQ(text.substr(0, 24), " -------- \r\n/tJnWlNjT\\\r\n");
    EXPECT_EQ(text.size(), 10u * 12u + 2u);  // ten lines and the CR LF after the diagram
    Strings expected(9, "");
    expected[0] = Out("Diagram.txt");
    EXPECT_EQ(exportFiles, expected);
    EXPECT_EQ(w.cmbExpFile.Text(), Out("Diagram.txt"));
    EXPECT_EQ(w.cmbExpFile.ListCount(), 9);
    EXPECT_FALSE(state.CriteriaActive);

    // The choices survive the closing; the text box starts with the newest entry.
    Check([&] {
        EXPECT_TRUE(w.optExpDiagOnly.Value());
        EXPECT_TRUE(w.optExpDiagCheq.Value());
        EXPECT_EQ(w.chkExpHeader.Value(), 0);
        EXPECT_EQ(w.cmbExpFile.Text(), Out("Diagram.txt"));
    });
    CloseWithEsc();
    Open();
}

TEST_F(ExportWindowTest, EveryLineEndsAsTheOpenPgnFilesDo) {
    // An LF file is open: the free text, the tags and the moves all end their lines in LF.
    const std::string pgnPath = Out("games.pgn");
    std::ofstream(pgnPath) << "[Event \"Open\"]\n\n1. e4 e5 2. Qh5 1-0\n";
    ASSERT_TRUE(state.PgnFile.Open(pgnPath));
    state.PgnLineEnding = pgn::kLineEndingLf;
    // The CR LF inside the moves and, below, in the free text must come out as LF, which shows
    // that given text is converted as well as the line ends the export adds.
    context.movesText = "1. e4 e5\r\n2. Qh5 1-0";
    Click("chkExpAbove");
    Check([this] { w.txtExpHeader.SetText("Round one\r\nboard 2"); });
    TypeFile(Out());
    Click("cmdExport");
    Open();
    const std::string tags =
        "[Event \"Open\"]\n[Site \"Bern\"]\n[Date \"2001.05.06\"]\n[Round \"1\"]\n"
        "[White \"White, W\"]\n[Black \"Black, B\"]\n[Result \"1-0\"]\n";
    EXPECT_EQ(ReadAll(Out()), "Round one\nboard 2\n" + tags + "\n1. e4 e5\n2. Qh5 1-0\n\n");

    // With the file closed (a game entered by hand) every line ends in CR LF again.
    state.PgnFile.Close();
    Click("chkExpAbove");  // untick
    Click("chkExpHeader");  // untick
    TypeFile(Out("b.txt"));
    Click("cmdExport");
    Open();
    // PgnLineEnding still says LF here, so it is the closed file that brings CR LF back. The
    // header and the text above had to be unticked by hand because choices outlast the closing.
    EXPECT_EQ(ReadAll(Out("b.txt")), "1. e4 e5\r\n2. Qh5 1-0\r\n\r\n");
}

// Exports to a.txt, A.TXT and a.txt again. Names are compared with case, so there are two entries,
// and the repeated one moves to the front instead of being listed twice. The files must differ on
// disk too, so the test needs a file system that tells case apart.
TEST_F(ExportWindowTest, NamesDifferingInCaseAreSeparateEntries) {
    exportFiles = {Out("a.txt")};
    Click("optExpDiagOnly");
    Click("chkExpHeader");
    Click("cmdExport");  // to the newest entry, a.txt
    Open();
    TypeFile(Out("A.TXT") + " ");
    Click("cmdExport");
    Open();
    TypeFile(Out("a.txt"));
    Click("cmdExport");
    Open();
    Strings expected(9, "");
    expected[0] = Out("a.txt");
    expected[1] = Out("A.TXT");
    EXPECT_EQ(exportFiles, expected);
    const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\r\n";
    EXPECT_EQ(ReadAll(Out("a.txt")), fen + fen);
    EXPECT_EQ(ReadAll(Out("A.TXT")), fen);
}

TEST_F(ExportWindowTest, OverwriteQuestionsDrivenThroughBoxes) {
    const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\r\n";
    std::ofstream(Out()) << "old\r\n";
    Click("optExpDiagOnly");
    Click("chkExpHeader");
    Click("chkExpOverwrite");
    TypeFile(Out());
    Click("cmdExport");
    backend.PushBoxAnswer(forms::kIdNo);   // do not overwrite ...
    backend.PushBoxAnswer(forms::kIdYes);  // ... append instead
    Open();
    ASSERT_EQ(backend.Boxes().size(), 2u);
    EXPECT_EQ(backend.Boxes()[0].text, "Overwrite existing file?");
    EXPECT_EQ(backend.Boxes()[0].title, "This will overwrite existing data!");
    EXPECT_EQ(backend.Boxes()[0].kind, forms::kMbYesNoCancel);
    EXPECT_EQ(backend.Boxes()[1].text, "Append this text to text in file instead?");
    EXPECT_EQ(backend.Boxes()[1].kind, forms::kMbYesNo);
    EXPECT_EQ(ReadAll(Out()), "old\r\n" + fen);
    EXPECT_EQ(w.chkExpOverwrite.Value(), 0);  // unticked for the next export

    // Ticked again, Yes replaces the content.
    Click("chkExpOverwrite");
    Click("cmdExport");
    backend.PushBoxAnswer(forms::kIdYes);
    Open();
    EXPECT_EQ(ReadAll(Out()), fen);

    // Cancel hides the dialog without writing and the list keeps its place.
    std::ofstream(Out()) << "kept";
    exportFiles.assign(9, "");
    exportFiles[0] = "elsewhere.txt";
    TypeFile(Out());
    // The tick is not set again: the append answer cleared it, but after Yes it stayed, so this
    // export asks as well. Without a question the text would be added to the file and "kept" would
    // no longer match.
    Click("cmdExport");
    backend.PushBoxAnswer(forms::kIdCancel);
    Open();
    EXPECT_EQ(ReadAll(Out()), "kept");
    EXPECT_EQ(exportFiles[0], "elsewhere.txt");
}

TEST_F(ExportWindowTest, RefusedQuestionsAndFailuresLeaveTheDialogOpen) {
    // Both changes provoke a question: without Round the header is incomplete, and a draw does not
    // agree with the 1-0 that ends the moves.
    context.header.Round.clear();
    context.header.Result = pgn::ResultOption::Draw;  // "1/2-1/2" is not in the movetext
    TypeFile(Out());
    Click("cmdExport");
    backend.PushBoxAnswer(forms::kIdCancel);  // result question
    Check([&] { EXPECT_TRUE(w.Export.Visible()); });
    Click("cmdExport");
    backend.PushBoxAnswer(forms::kIdNo);  // no result added
    backend.PushBoxAnswer(forms::kIdNo);  // header incomplete: stop
    Check([&] {
        EXPECT_TRUE(w.Export.Visible());
        EXPECT_FALSE(fs::exists(Out()));
    });
    TypeFile(dir.FilePath("no/such/dir/x.txt"));
    Click("cmdExport");
    backend.PushBoxAnswer(forms::kIdNo);
    backend.PushBoxAnswer(forms::kIdYes);
    backend.PushBoxAnswer(forms::kIdOk);  // the failure
    Check([&] {
        EXPECT_TRUE(w.Export.Visible());
        EXPECT_TRUE(w.optExpTextOnly.Value());
    });
    CloseWithEsc();
    Open();
    const Strings texts = BoxTexts();
    // Three tries give 1 + 2 + 3 boxes: the result question alone, then result and header, then
    // result, header and failure. So index 2 is the first header question and 5 the failure.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "Do you wish to add the result 1/2-1/2 to the export?");
    EXPECT_EQ(backend.Boxes()[0].kind, forms::kMbYesNoCancel);
    EXPECT_EQ(texts[2],
              "You have entered less than all required header information. Continue anyway?");
    EXPECT_EQ(backend.Boxes()[2].kind, forms::kMbYesNo + forms::kMbDefaultButton2);
    EXPECT_EQ(texts[5], dir.FilePath("no/such/dir/x.txt") + " is not a valid file");
    EXPECT_TRUE(exportFiles.empty());
    EXPECT_FALSE(fs::exists(dir.FilePath("no")));
}

// A selection passed in switches the subject to Selected Text Only without a click, and Open()
// then reports it as used, which lets the main window clear it.
TEST_F(ExportWindowTest, SelectionChoosesSelectedTextAndIsRememberedForLaterExports) {
    context.movesSelection = "2. Qh5";
    Check([&] { EXPECT_TRUE(w.optExpSelected.Value()); });
    Click("chkExpHeader");
    TypeFile(Out());
    Click("cmdExport");
    EXPECT_TRUE(Open());

    // Opened again without a selection: the subject stays and the old selection is exported.
    context.movesSelection.clear();
    Click("cmdExport");
    EXPECT_FALSE(Open());
    // Two copies: the second export took the remembered text, to the remembered name, and was
    // appended. It returned false above since nothing was selected for that opening.
    EXPECT_EQ(ReadAll(Out()), "2. Qh5\r\n\r\n2. Qh5\r\n\r\n");
}

TEST_F(ExportWindowTest, ClipboardReceivesTheTextAndTheNameIsRecordedAsTyped) {
    Click("chkExpHeader");
    Click("optExp2Win");
    TypeFile(" c:\\out\\a.txt ");
    Click("cmdExport");
    Open();
    EXPECT_EQ(clipboard.text, "1. e4 e5 2. Qh5 1-0\r\n\r\n");
    // The clipboard is emptied in one open and close pair and filled in a second; the two presence
    // checks come before either.
    EXPECT_EQ(clipboard.calls,
              (Strings{"session", "services", "open", "empty", "close", "open", "set", "close"}));
    EXPECT_EQ(exportFiles[0], "c:\\out\\a.txt");
    EXPECT_FALSE(fs::exists("c:\\out\\a.txt"));

    // A failed transfer shows its message and the export still ends.
    clipboard.failing = "open";
    Click("cmdExport");
    backend.PushBoxAnswer(forms::kIdOk);
    Open();
    EXPECT_EQ(BoxTexts(), Strings{"Clipboard in use by another process."});
}

TEST_F(ExportWindowTest, MultipleIsOfferedWhileBrowsingAndStartsOnlyWhenShown) {
    const std::string pgn = dir.FilePath("g.pgn");
    std::ofstream(pgn) << "[Event \"x\"]\r\n\r\n1. e4 *\r\n";
    ASSERT_TRUE(state.PgnFile.Open(pgn));
    int multipleRuns = 0, criteriaShown = 0;
    // The two hooks are replaced by counters, so no batch is run: the test sees when the window
    // calls them and with which state. CriteriaActive holds during the batch hook and is off again
    // once the dialog has closed.
    w.MultipleExport = [&](ExportWindow& win) {
        ++multipleRuns;
        EXPECT_TRUE(state.CriteriaActive);
        EXPECT_EQ(&win, &w);
    };
    w.ShowCriteria = [&](ExportWindow& win) {
        ++criteriaShown;
        // This tick is what makes Export call the batch hook instead of writing one file.
        win.chkMultiple.SetValue(1);  // as "Done" does
    };
    Check([&] {
        EXPECT_TRUE(w.cmdMultiple.Visible());
        EXPECT_TRUE(w.chkMultiple.Visible());
    });
    Click("cmdMultiple");
    Click("cmdExport");
    Check([&] { EXPECT_TRUE(w.Export.Visible()); });  // the batch leaves the dialog open
    CloseWithEsc();
    Open();
    EXPECT_EQ(criteriaShown, 1);
    EXPECT_EQ(multipleRuns, 1);
    EXPECT_FALSE(state.CriteriaActive);

    // During an analysis the box is hidden, and a hidden ticked box runs the single export.
    state.AnalysisMode = true;
    Check([&] { EXPECT_FALSE(w.chkMultiple.Visible()); });
    Click("chkExpHeader");
    TypeFile(Out());
    Click("cmdExport");
    Open();
    // chkMultiple is still ticked from the hook, so the count staying at 1 shows that visibility
    // is looked at along with the value.
    EXPECT_EQ(multipleRuns, 1);
    EXPECT_TRUE(fs::exists(Out()));
}

TEST_F(ExportWindowTest, BatchRunningLeavesOnlyCancel) {
    Check([&] {
        w.SetBatchRunning(true);
        for (const char* name : {"cmdExport", "cmbExpFile", "optExpDiagOnly", "chkExpOverwrite",
                                 "cmdBrowse", "chkMultiple", "cmdMultiple"})
            EXPECT_FALSE(C(name).EffectiveEnabled()) << name;
        EXPECT_TRUE(w.cmdExpCancel.EffectiveEnabled());
    });
    backend.PushAlt('e');  // Export is disabled: nothing happens
    CloseWithEsc();
    Open();
    EXPECT_TRUE(w.ExportCancelRequested);
    EXPECT_FALSE(fs::exists(Out()));
    w.SetBatchRunning(false);
    EXPECT_TRUE(w.cmdExport.EffectiveEnabled());
}

TEST_F(ExportWindowTest, BrowseSetsTheFileFromTheFileDialogANewNameToo) {
    std::ofstream(dir.FilePath("games.pgn")) << "x";
    // A bare name typed in the file dialog comes back joined to this directory, and browsing must
    // leave the directory itself as it was.
    state.PgnDirectory = dir.Path();
    // An empty target lists everything; a target with an extension lists that extension in
    // capitals, so old.txt gives *.TXT. The first typed name exists, the second does not, and both
    // are taken.
    struct Case {
        std::string target;   // the export file named before Browse
        std::string pattern;  // what the dialog's list starts with
        std::string typed;
    } cases[] = {
        {"", "*.*", "games.pgn"},
        {dir.FilePath("old.txt"), "*.TXT", "new-export.txt"},
    };
    // The loop only queues: both rounds are played by the one Open() after it, so the lambdas
    // refer to elements of `cases`, which lives to the end of the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Check([&] { w.cmbExpFile.SetText(c.target); });
        Click("cmdBrowse");
        Check([&] {
            forms::Form* dialog = app.ActiveForm();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Caption(), "Export to File");
            auto* list = dynamic_cast<forms::FileListBox*>(dialog->Find("filOpenList"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->Pattern(), c.pattern);
            dialog->Find("txtOpenFile")->SetFocus();
        });
        backend.PushText(c.typed);
        backend.PushKey(forms::kKeyEnter);
        Check([&] {
            EXPECT_EQ(w.cmbExpFile.Text(), dir.FilePath(c.typed));
            EXPECT_EQ(app.ActiveForm(), &w.Export);
        });
    }
    CloseWithEsc();
    Open();
    EXPECT_EQ(state.PgnDirectory, dir.Path());
    for (const forms::BoxRecord& b : backend.Boxes()) EXPECT_NE(b.text, "File Not Found");
}

// The letters are those marked in the captions of Diagram Only, Add Game Header and Export.
// Forsyth is the form of diagram chosen from the start, so the file gets the board part of a FEN.
TEST_F(ExportWindowTest, KeysAloneExportAndCancel) {
    backend.PushAlt('d');  // Diagram Only
    backend.PushAlt('h');  // untick the header
    TypeFile(Out());
    backend.PushAlt('e');
    Open();
    EXPECT_EQ(ReadAll(Out()), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\r\n");
}

// The questions of an export are answered by a click on their buttons, as any box is.
TEST_F(ExportWindowTest, QuestionBoxesAnswerClicks) {
    // Clicks each caption in turn where the screen shows it lowest (a box's button row); the
    // next click is placed only once the box it is meant for is shown.
    std::function<void(Strings)> clickButtons = [&](Strings captions) {
        if (captions.empty()) return;
        // `captions` is copied because this step runs after clickButtons has returned;
        // clickButtons itself is taken by reference and stays alive until Open() is done.
        Check([&, captions] {
            const std::u32string want(captions[0].begin(), captions[0].end());
            // Searched from the bottom up, so a caption that also occurs in text higher on the
            // screen is not taken for the button.
            for (int y = forms::kScreenHeight - 1; y >= 0; --y) {
                std::u32string row;
                // One character per cell keeps the index in `row` equal to the screen column,
                // which the click below needs.
                for (int x = 0; x < forms::kScreenWidth; ++x) row += backend.CellAt(x, y).ch;
                const std::size_t x = row.find(want);
                if (x == std::u32string::npos) continue;
                backend.PushClick(static_cast<int>(x), y);
                // The rest is queued only now, behind the click just placed, so that the next
                // search looks at a screen with the next box.
                clickButtons(Strings(captions.begin() + 1, captions.end()));
                return;
            }
            ADD_FAILURE() << captions[0] << " not shown";
        });
    };
    context.header.Round.clear();
    std::ofstream(Out()) << "old\r\n";
    Click("chkExpOverwrite");
    TypeFile(Out());
    Click("cmdExport");
    // The result agrees with the moves, so only the cleared Round and the ticked overwrite ask, in
    // that order.
    clickButtons({"Yes", "Yes"});  // header incomplete: go on; overwrite
    Open();
    ASSERT_EQ(BoxTexts(),
              (Strings{"You have entered less than all required header information. Continue anyway?",
                       "Overwrite existing file?"}));
    EXPECT_EQ(backend.Boxes()[1].result, forms::kIdYes);
    EXPECT_EQ(ReadAll(Out()).find("old"), std::string::npos);  // overwritten
}

}  // namespace
}  // namespace ui
