// File > Revise PGN File from the window, headless: the question, the file written with the
// shown game replaced and the others untouched, the game shown again, the success signal.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "platform/file_status.h"
#include "tests/compressed_test_files.h"

namespace ui::testing {
namespace {

// Game 1 has an indented line and a run of blank lines after it, game 3 no final line end;
// a revision keeps every byte of them, and of the blank lines after game 2.
const char* const kGamesBefore = "[Event \"First\"]\n[Result \"1-0\"]\n\n  1. e4 e5 1-0\n\n\n\n";
// Game 2 has tags the boxes do not show, and a rating tag in an old spelling; a revision keeps
// them where they stand and changes only the lines of the edited tags.
const char* const kGame2 =
    "[Event \"Second\"]\n[Annotator \"Me\"]\n[White \"Old\"]\n[Result \"*\"]\n"
    "[WhiteELO \"2100\"]\n[PlyCount \"3\"]\n\n1. d4 d5 2. c4 *\n";
// The middle line holds two spaces, so a revision that trimmed or rebuilt blank lines would show
// up in the byte comparison.
const char* const kGap = "\n  \n\n";
const char* const kGamesAfter = "[Event \"Third\"]\n\n1. c4 {a b} *";

// Starts each test with the three-game file open, game 2 shown and the move bar on 3. Games 1 and
// 3 then lie on both sides of the revised one, so damage before or after it can be seen.
struct ReviseTest : MainWindowFixture {
    std::string pgnPath;

    void SetUp() override {
        // The base SetUp runs first because the directory used on the next line belongs to the
        // base fixture.
        MainWindowFixture::SetUp();
        pgnPath = dir.FilePath("games.pgn");
        std::ofstream(pgnPath, std::ios::binary) << kGamesBefore << kGame2 << kGap << kGamesAfter;
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgnPath));
        window->Viewer.hscPGNGame.SetValue(2);
        window->Viewer.hscPGNMove.SetValue(3);
    }
    // Reads the disk afresh on each call, so texts taken before and after a command can be
    // compared.
    std::string FileText() const {
        std::ifstream in(pgnPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ReviseTest, YesWritesTheShownGameBetweenTheOthersAndShowsItAgain) {
    // The quotes in the name test the escaping: the file must hold \" for each of them, and the
    // box must show plain quotes again after the reload.
    window->Header.txtWhite.SetText("New \"Name\"");
    // The chosen result matches the 1/2-1/2 that ends the new moves text, and the Result tag is
    // expected to change from * to it.
    window->Header.opt12.SetValue(true);
    window->Moves.txtPGNMoves.SetText("1. d4 d5 2. c4 e6 1/2-1/2\r\n");
    window->Moves.txtPGNMoves.SetFocus();
    // The reload fills the moves box again, so focus and caret are set here to check that both are
    // put back afterwards.
    window->Moves.txtPGNMoves.SetSelStart(6);
    backend.PushBoxAnswer(forms::kIdYes);
    window->mnuFRevise.Click();

    ASSERT_FALSE(backend.Boxes().empty());
    EXPECT_EQ(backend.Boxes()[0].text, "Save all changes in this PGN file?");
    EXPECT_EQ(backend.Boxes()[0].kind, forms::kMbYesNoCancel);
    EXPECT_EQ(backend.Boxes().size(), 1u) << backend.Boxes().back().text;
    // Only the White, Result and PlyCount lines of the tags differ from before. PlyCount goes from
    // 3 to 4 because e6 was added, and the CR LF of the box is written as LF, the line end this
    // file uses.
    EXPECT_EQ(FileText(), std::string(kGamesBefore) +
                              "[Event \"Second\"]\n[Annotator \"Me\"]\n"
                              "[White \"New \\\"Name\\\"\"]\n[Result \"1/2-1/2\"]\n"
                              "[WhiteELO \"2100\"]\n[PlyCount \"4\"]\n\n"
                              "1. d4 d5 2. c4 e6 1/2-1/2\n" +
                              kGap + kGamesAfter);
    EXPECT_FALSE(platform::PathExists(dir.FilePath("games.TMP")));
    EXPECT_FALSE(platform::PathExists(dir.FilePath("games.BAK")));

    // The file was indexed again and the same game is shown at the same position.
    EXPECT_EQ(state.PgnGameCount, 3);
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 2);
    EXPECT_EQ(window->Viewer.lblPGNGame.Caption(), "Game 2");
    EXPECT_EQ(window->Header.txtWhite.Text(), "New \"Name\"");
    // Plies are counted from 1 for the starting position, so four half-moves end at 4 + 1 = 5.
    // CurrentPly 3 is the position after 1. d4 d5, where the move bar stood before the revision.
    EXPECT_EQ(state.LastPly, 5);
    EXPECT_EQ(state.CurrentPly, 3);
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 3);
    EXPECT_FALSE(state.PgnTextEdited);
    EXPECT_TRUE(window->Moves.txtPGNMoves.HasFocus());
    EXPECT_EQ(window->Moves.txtPGNMoves.SelStart(), 6);
    EXPECT_EQ(backend.Bells(), 2);  // the success signal
    EXPECT_EQ(window->lblMsg.Caption(), "");

    // The other games read as before.
    window->Viewer.hscPGNGame.SetValue(3);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Third");
    window->Viewer.hscPGNGame.SetValue(1);
    // The box shows CR LF although the file has LF. The indent belongs to the moves text, while
    // the blank lines after the game do not.
    EXPECT_EQ(window->Moves.txtPGNMoves.Text(), "  1. e4 e5 1-0\r\n");
}

// The king cannot reach e3 from e1 in one move, so the replay stops at Ke3. Such a score needs a
// second yes before it is written, after the usual question about saving.
TEST_F(ReviseTest, AScoreThatDoesNotReplayIsShownAndWrittenOnlyOnYes) {
    const std::string before = FileText();
    window->Moves.txtPGNMoves.SetText("1. d4 d5 2. Ke3 *\r\n");
    // The second space after "near" belongs to the quoted part of the score, which starts at the
    // space before d5.
    const std::string question =
        "Error in game score near  d5 2. Ke3 *\r\n\r\nWrite this game into the PGN file anyway?";
    // No comes first because it leaves the file and the typed moves as they are, so the Yes round
    // can start from the same state.
    for (int answer : {forms::kIdNo, forms::kIdYes}) {
        SCOPED_TRACE(answer);
        // The box log grows over both rounds, so this round's boxes are found from the count at
        // its start.
        const std::size_t first = backend.Boxes().size();
        backend.PushBoxAnswer(forms::kIdYes);  // save all changes
        backend.PushBoxAnswer(answer);         // write it anyway?
        if (answer == forms::kIdYes) backend.PushBoxAnswer(forms::kIdOk);  // the reload's message
        window->mnuFRevise.Click();
        ASSERT_GE(backend.Boxes().size(), first + 2);
        EXPECT_EQ(backend.Boxes()[first + 1].text, question);
        // With the second button as default, pressing Enter picks No, the choice that writes
        // nothing.
        EXPECT_EQ(backend.Boxes()[first + 1].kind, forms::kMbYesNo + forms::kMbDefaultButton2);
        if (answer == forms::kIdNo) {
            EXPECT_EQ(FileText(), before);
            EXPECT_EQ(backend.Bells(), 0);
        } else {
            // The leading line end proves that the moves start on a line of their own. The bell
            // count of 2 comes from this round alone, as the No round rang none.
            EXPECT_NE(FileText().find("\n1. d4 d5 2. Ke3 *\n"), std::string::npos);
            EXPECT_EQ(backend.Bells(), 2);
        }
    }
}

TEST_F(ReviseTest, NoOrCancelWritesNothing) {
    const std::string before = FileText();
    window->Header.txtWhite.SetText("Changed");
    for (int answer : {forms::kIdNo, forms::kIdCancel}) {
        // The caption is set again in each round, so an empty one afterwards shows that the
        // command cleared it even though nothing was saved.
        window->lblMsg.SetCaption("note");
        backend.PushBoxAnswer(answer);
        window->mnuFRevise.Click();
        EXPECT_EQ(FileText(), before);
        EXPECT_EQ(window->lblMsg.Caption(), "");
    }
    EXPECT_EQ(backend.Bells(), 0);
}

TEST_F(ReviseTest, AFileChangedSinceIndexingIsRefusedAndLeftAsItIs) {
    // SetUp has already indexed the file, so this appended game makes the disk differ from what
    // the window knows. Writing from the old index could lose the added game, which is why even a
    // Yes must end in a refusal.
    std::ofstream(pgnPath, std::ios::binary | std::ios::app) << "\n[Event \"Added\"]\n\n1. e4 *\n";
    const std::string changed = FileText();
    backend.PushBoxAnswer(forms::kIdYes);
    backend.PushBoxAnswer(forms::kIdOk);
    window->mnuFRevise.Click();
    ASSERT_EQ(backend.Boxes().size(), 2u);
    // The refusal is checked only for naming the file, so its wording can change without breaking
    // the test.
    EXPECT_NE(backend.Boxes()[1].text.find(pgnPath), std::string::npos);
    EXPECT_EQ(FileText(), changed);
    EXPECT_FALSE(platform::PathExists(dir.FilePath("games.TMP")));
    EXPECT_EQ(backend.Bells(), 0);
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 2);
}

TEST_F(ReviseTest, WithoutAnOpenFileItSaysSoAndAsksNothing) {
    const std::string before = FileText();
    window->mnuFNew.Click();  // entry mode; the item's shortcut still reaches it
    // Counted after New Game, so only boxes opened by the revise command are compared.
    const std::size_t shown = backend.Boxes().size();
    backend.PushBoxAnswer(forms::kIdOk);
    window->mnuFRevise.Click();
    EXPECT_EQ(FileText(), before);
    ASSERT_EQ(backend.Boxes().size(), shown + 1);
    EXPECT_EQ(backend.Boxes().back().text, "No PGN file is open to revise");
    EXPECT_EQ(backend.Boxes().back().kind, forms::kMbOkOnly);
    EXPECT_EQ(backend.Bells(), 0);
}

// Runs each way of leaving the game with each edit and each answer, 3 x 3 x 3 = 27 rounds. Cancel
// must stop the action, No must let it go on with the file untouched, and Yes must write the edit
// first. The nine rounds without an edit must ask nothing.
TEST_F(ReviseTest, EditsAreNotDroppedWithoutAQuestion) {
    const std::string original = FileText();
    bool ended = false;
    // Exit only sets a flag here, so the window can be used again in later rounds.
    window->EndProgram = [&] { ended = true; };
    struct Action {
        const char* name;
        std::function<void()> run;
        // Tells whether the action took effect, judged by its visible result and not by the boxes
        // shown.
        std::function<bool()> done;
    } actions[] = {
        {"another game", [&] { window->Viewer.hscPGNGame.SetValue(3); },
         [&] { return window->Header.txtEvent.Text() == "Third"; }},
        {"New Game", [&] { window->mnuFNew.Click(); }, [&] { return !state.PgnMode; }},
        {"Exit", [&] { window->mnuFExit.Click(); }, [&] { return ended; }},
    };
    struct Edit {
        const char* name;
        std::function<void()> make;
    } edits[] = {
        {"header", [&] { window->Header.txtWhite.SetText("Edited"); }},
        {"moves", [&] { window->Moves.txtPGNMoves.SetText("1. d4 d5 2. c4 e6 *\r\n"); }},
        {"nothing", [] {}},
    };
    for (const Action& action : actions) {
        for (const Edit& edit : edits) {
            for (int answer : {forms::kIdCancel, forms::kIdNo, forms::kIdYes}) {
                SCOPED_TRACE(std::string(action.name) + ", " + edit.name + ", answer " +
                             std::to_string(answer));
                // The file as it was, game 2 shown, then the edit.
                std::ofstream(pgnPath, std::ios::binary | std::ios::trunc) << original;
                // The window is used again after Exit, so a ply store found closed is opened again
                // before the next game is loaded.
                if (!state.PlyStoreFile.IsOpen()) {
                    ASSERT_TRUE(state.PlyStoreFile.Open(
                        state.PlyStorePath, static_cast<int>(position::kPositionRecordSize), false));
                }
                // The file has just been rewritten, so it must be indexed again; otherwise a Yes
                // could be refused because the file had changed. The assertion below confirms that
                // an edit kept by a cancelled round is gone.
                ASSERT_TRUE(window->OpenPgnFile(pgnPath));
                window->Viewer.hscPGNGame.SetValue(2);
                ASSERT_FALSE(window->ShownGameEdited());
                ended = false;
                edit.make();
                const bool edited = std::string(edit.name) != "nothing";
                const std::size_t boxes = backend.Boxes().size();
                // An answer is scripted only when a question is expected, so that none is left
                // over for a later round.
                if (edited) backend.PushBoxAnswer(answer);
                action.run();

                if (!edited) {
                    EXPECT_EQ(backend.Boxes().size(), boxes);  // nothing to ask
                    EXPECT_TRUE(action.done());
                    continue;
                }
                // The fatal check guards the indexing below. It asks for more than the old count,
                // not exactly one more, because only the first new box is examined.
                ASSERT_GT(backend.Boxes().size(), boxes);
                EXPECT_EQ(backend.Boxes()[boxes].text, "Save all changes in this PGN file?");
                EXPECT_EQ(backend.Boxes()[boxes].kind, forms::kMbYesNoCancel);
                EXPECT_EQ(action.done(), answer != forms::kIdCancel);
                if (answer == forms::kIdCancel) {
                    // Still the edited game 2.
                    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 2);
                    EXPECT_EQ(window->Header.txtEvent.Text(), "Second");
                    EXPECT_TRUE(window->ShownGameEdited());
                }
                // Compares the whole file, so a No that wrote even one byte would count as a
                // revision.
                const bool revised = FileText() != original;
                EXPECT_EQ(revised, answer == forms::kIdYes);
                if (revised) {
                    const bool header = std::string(edit.name) == "header";
                    // The header edit must appear as the White tag, the moves edit as the added
                    // e6.
                    EXPECT_NE(FileText().find(header ? "[White \"Edited\"]" : "1. d4 d5 2. c4 e6 *"),
                              std::string::npos);
                }
            }
        }
    }
}

}  // namespace
}  // namespace ui::testing

namespace ui::testing {
namespace {

// A comment typed into the Annotation frame is an edit of the game: the revision writes it,
// and nothing else of the file changes.
struct CommentEditTest : MainWindowFixture {};

TEST_F(CommentEditTest, ACommentTypedIntoTheAnnotationFrameIsRevisedIntoTheFile) {
    const std::string path = dir.FilePath("notes.pgn");
    // The extra spaces in the White tag and the comment inside the moves are there to be kept:
    // only the start note may differ after the revision.
    const std::string before = "[Event \"E\"]\n[White   \"W\"]\n\n{Start note} 1. e4 {king pawn} e5 *\n\n"
                               "[Event \"F\"]\n\n1. d4 *\n";
    std::ofstream(path, std::ios::binary) << before;
    Open();
    ASSERT_TRUE(window->OpenPgnFile(path));
    // These two keys must bring up the frame with the comment that stands before move 1; the
    // assertions below stop the test if they do not.
    backend.PushKey(forms::kKeyTab);
    backend.PushKey(forms::kKeyRight);
    Play();
    ASSERT_TRUE(window->fraAnnot.Visible());
    ASSERT_EQ(window->txtAnnot.Text(), "Start note");
    // The click puts the typing into the comment box, and End moves the caret behind the existing
    // text, so the note becomes "Start note EDITED".
    backend.PushClickOn(window->txtAnnot);
    backend.PushKey(forms::kKeyEnd);
    backend.PushText(" EDITED");
    Play();
    // The edit must reach the moves text before anything is saved, since the game written to the
    // file has to contain it.
    EXPECT_TRUE(window->ShownGameEdited());
    EXPECT_NE(window->Moves.txtPGNMoves.Text().find("{Start note EDITED}"), std::string::npos);

    backend.PushCtrl(U'r');
    backend.PushBoxAnswer(forms::kIdYes);
    Play();
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "[Event \"E\"]\n[White   \"W\"]\n\n{Start note EDITED} 1. e4 {king pawn} e5 *\n\n"
                       "[Event \"F\"]\n\n1. d4 *\n");
    // Shown again from the file, the frame holds the new comment.
    EXPECT_EQ(window->txtAnnot.Text(), "Start note EDITED");
    EXPECT_FALSE(window->ShownGameEdited());
}

}  // namespace
}  // namespace ui::testing

namespace ui::testing {
namespace {

// A compressed file is read like any other, but Ctrl+R only says that it cannot be revised
// and that the game can be exported: nothing is asked and nothing is written.
struct CompressedReviseTest : MainWindowFixture {
    const std::string text = std::string(kGamesBefore) + kGame2 + kGap + kGamesAfter;

    // Opens the given bytes under the given name, edits game 2, presses Ctrl+R and checks for one
    // refusal, an unchanged file and a kept edit. The name is a parameter so that each compression
    // format can have its usual ending.
    void ExpectRefusal(const std::string& name, const std::string& bytes) {
        const std::string path = dir.FilePath(name);
        testfiles::WriteFile(path, bytes);
        Open();
        ASSERT_TRUE(window->OpenPgnFile(path));
        // Three indexed games, and the White name below, prove that the file was read properly, so
        // the later refusal concerns only revising.
        ASSERT_EQ(state.PgnGameCount, 3);
        window->Viewer.hscPGNGame.SetValue(2);
        EXPECT_EQ(window->Header.txtWhite.Text(), "Old");
        window->Header.txtWhite.SetText("New");
        const std::size_t shown = backend.Boxes().size();
        // Only a single OK is scripted, and exactly one new box is expected, so a save question
        // before the refusal would fail the test.
        backend.PushBoxAnswer(forms::kIdOk);
        backend.PushCtrl('r');
        Play();

        ASSERT_EQ(backend.Boxes().size(), shown + 1);
        const std::string& said = backend.Boxes().back().text;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_NE(said.find("compressed"), std::string::npos) << said;
        EXPECT_NE(said.find("exported"), std::string::npos) << said;
        EXPECT_EQ(backend.Boxes().back().kind, forms::kMbOkOnly);
        std::ifstream in(path, std::ios::binary);
        std::stringstream now;
        now << in.rdbuf();
        EXPECT_EQ(now.str(), bytes);
        // Scans the whole directory because the name of a working file made from a double ending
        // such as .pgn.gz is not taken for granted.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            const std::string file = entry.path().filename().string();
            EXPECT_TRUE(file.find(".TMP") == std::string::npos &&
                        file.find(".BAK") == std::string::npos)
                << file;
        }
        // The edit is still there to be exported.
        EXPECT_EQ(window->Header.txtWhite.Text(), "New");
    }
};

TEST_F(CompressedReviseTest, CtrlROnAGzipFileSaysItIsCompressedAndWritesNothing) {
    ExpectRefusal("games.pgn.gz", testfiles::Gzip(text));
}

TEST_F(CompressedReviseTest, CtrlROnAZstdFileSaysItIsCompressedAndWritesNothing) {
    ExpectRefusal("games.pgn.zst", testfiles::ZstdFrames(text, 40));
}

}  // namespace
}  // namespace ui::testing
