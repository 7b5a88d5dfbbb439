// The main window's own commands, driven as a user would (menu shortcuts, clicks, focus) on a
// headless backend: New Game, Hide Moves, Hide Annotations, the header buttons, select-all,
// Cancel Move, the movetext's Change, About and Exit.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "platform/file_status.h"
#include "position/legal_moves.h"
#include "tests/test_files.h"

namespace ui::testing {
namespace {

using CommandsTest = MainWindowFixture;

using test_files::ReadAll;

// Open runs the window's Load, and no event is played afterwards, so these checks see exactly the
// state that Load leaves behind.
TEST_F(CommandsTest, LoadStartsANewGameInEntryMode) {
    Open();
    EXPECT_FALSE(state.PgnMode);
    EXPECT_EQ(state.LastPly, 1);
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(state.ChosenPly, 1);
    EXPECT_TRUE(window->Header.optNoResult.Value());
    EXPECT_TRUE(window->Setup.optW2Move.Value());
    // One sum covers the four boxes: with 1 for a checked box, 4 means that none of them is left
    // unchecked.
    EXPECT_EQ(window->Setup.chkWKKSide.Value() + window->Setup.chkWKQSide.Value() +
                  window->Setup.chkBKKSide.Value() + window->Setup.chkBKQSide.Value(), 4);
    EXPECT_EQ(window->Setup.chkEnPassant.Value(), 0);
    EXPECT_TRUE(window->Moves.txtMoves.HasFocus());
    EXPECT_EQ(window->Moves.lblMovesLastMove.Caption(), "White moves");
    // Record 1 of the store holds the starting position.
    position::PositionBuffers expected;
    position::SetInitialPosition(expected);
    position::PositionRecord stored;
    // The buffer has exactly the record size because the fixed-size span made from it below
    // requires that length.
    std::vector<std::uint8_t> bytes(position::kPositionRecordSize);
    ASSERT_TRUE(state.PlyStoreFile.Read(1, bytes));
    EXPECT_EQ(position::DecodePositionRecord(std::span<const std::uint8_t, position::kPositionRecordSize>(bytes.data(), bytes.size())),
              expected[1]);
}

TEST_F(CommandsTest, NewGameFromPgnModeReturnsToEntryModeAndKeepsTheHeader) {
    const std::string pgnPath = dir.FilePath("games.pgn");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything opens it for reading.
    std::ofstream(pgnPath) << "[Event \"x\"]\n\n1. e4 *\n";
    Open();
    // As if a PGN file were being browsed, a game moved on and a result chosen.
    ASSERT_TRUE(state.PgnFile.Open(pgnPath));
    // PGN mode is set up by hand here instead of through OpenPgnFile. Both files are opened so
    // that New Game has something to close, which is checked below.
    ASSERT_TRUE(state.GameIndexFile.Open(state.GameIndexPath, 8, true));
    state.PgnMode = true;
    window->WindowModeSwitch();
    window->mnuEAnalyze.SetEnabled(true);
    window->Header.txtEvent.SetText("Club Championship");
    window->Header.txtWhite.SetText("Someone, A.");
    window->Header.opt10.SetValue(true);
    window->lblMsg.SetCaption("Mate!");
    // The 7s, like the caption, the chosen result and the movetext above and below, differ from
    // what a new game shows. A reset that was left out would therefore fail a check.
    state.LastPly = state.CurrentPly = state.ChosenPly = 7;
    state.SetupGame = true;
    window->Moves.txtMoves.SetText("1. e4 e5");

    // The key is only queued here; the New Game command runs when Play delivers the events.
    backend.PushCtrl('n');
    Play();

    EXPECT_FALSE(state.PgnMode);
    EXPECT_TRUE(window->Moves.fraMoves.Visible());
    EXPECT_FALSE(window->Moves.fraPGNMoves.Visible());
    EXPECT_FALSE(window->Viewer.fraPGNControls.Visible());
    EXPECT_FALSE(window->mnuFRevise.Visible());
    EXPECT_FALSE(window->mnuEAnalyze.Enabled());
    EXPECT_FALSE(state.PgnFile.IsOpen());
    EXPECT_FALSE(state.GameIndexFile.IsOpen());
    EXPECT_EQ(window->Header.txtEvent.Text(), "Club Championship");
    EXPECT_EQ(window->Header.txtWhite.Text(), "Someone, A.");
    // The result is the exception among the header fields: it goes back from the chosen opt10 to
    // optNoResult, while the typed texts above stay.
    EXPECT_TRUE(window->Header.optNoResult.Value());
    EXPECT_EQ(window->Moves.txtMoves.Text(), "");
    EXPECT_EQ(window->lblMsg.Caption(), "");
    EXPECT_FALSE(state.SetupGame);
    EXPECT_EQ(state.LastPly, 1);
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(state.ChosenPly, 1);
    EXPECT_TRUE(window->Moves.txtMoves.HasFocus());
    // Screen row 0 is the menu bar, so row 1 is the top of the board: eight squares of three cells
    // make 24 columns.
    EXPECT_EQ(Row(1).substr(0, 24), " R  N  B  Q  K  B  N  R ");
}

TEST_F(CommandsTest, NewGameEndsAnAnalysisAndTheNextPgnFileCanBeRevised) {
    const std::string pgnPath = dir.FilePath("games.pgn");
    std::ofstream(pgnPath) << "[Event \"x\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n";
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    // The game has four half-moves, so position 3 lies inside it and the analysis starts in the
    // middle of a game.
    window->Viewer.hscPGNMove.SetValue(3);
    Play();
    ASSERT_TRUE(window->StartAnalysis());
    // Revising is disabled during an analysis. Without this precondition the last check, that it
    // is enabled again, would prove nothing.
    ASSERT_FALSE(window->mnuFRevise.Enabled());

    backend.PushCtrl('n');
    Play();
    EXPECT_FALSE(state.AnalysisMode);
    EXPECT_FALSE(state.PgnMode);
    EXPECT_FALSE(state.AnalysisStoreFile.IsOpen());
    // The analysis store has to disappear from the disk as well, not merely be closed.
    EXPECT_FALSE(platform::PathExists(state.AnalysisStorePath));
    EXPECT_FALSE(window->mnuEResume.Enabled());
    EXPECT_EQ(state.LastPly, 1);

    // The next PGN file is browsed with revision offered again.
    ASSERT_TRUE(window->OpenPgnFile(pgnPath));
    Play();
    EXPECT_TRUE(window->mnuFRevise.Visible());
    EXPECT_TRUE(window->mnuFRevise.Enabled());
}

TEST_F(CommandsTest, HideMovesColoursTheMovesLikeTheirBoxAndBack) {
    Open();
    window->Moves.txtMoves.SetText("1. e4 e5");
    window->Moves.txtPGNMoves.SetText("1. d4 d5");
    // RaiseClick calls the handler directly, without the event queue, so the screen has to be
    // drawn here before its cells are read.
    const auto viewMenuClick = [&] { window->mnuVHideMoves.RaiseClick(); app.Render(); };

    viewMenuClick();
    EXPECT_TRUE(window->mnuVHideMoves.Checked());
    EXPECT_EQ(window->Moves.txtMoves.ForeColor(), 15);
    EXPECT_EQ(window->Moves.txtPGNMoves.ForeColor(), 15);
    EXPECT_EQ(window->Moves.txtMoves.Text(), "1. e4 e5");  // still there, only invisible
    // The text starts at column 1, after the frame's border, and "e" is at offset 3 of "1. e4",
    // giving column 4. The frame starts on screen row 11 and the step buttons take row 12, so the
    // text is on row 13.
    const forms::Cell& e4 = backend.CellAt(4, 13);   // "e" of "1. e4" in the moves box
    EXPECT_EQ(e4.ch, U'e');
    // Equal foreground and background make the character invisible, although the cell still holds
    // it.
    EXPECT_EQ(e4.fg, e4.bg);

    viewMenuClick();
    EXPECT_FALSE(window->mnuVHideMoves.Checked());
    EXPECT_EQ(window->Moves.txtMoves.ForeColor(), 0);
    EXPECT_EQ(window->Moves.txtPGNMoves.ForeColor(), 0);
    // The cell is read again after the redraw, as the colours taken before the second click no
    // longer count.
    EXPECT_NE(backend.CellAt(4, 13).fg, backend.CellAt(4, 13).bg);
}

TEST_F(CommandsTest, HideAnnotationsHidesAShownCommentAndUncheckingShowsNothing) {
    Open();
    // The comment is put into the frame by hand, so no PGN file or position change is involved
    // that could show or hide the frame by itself.
    window->txtAnnot.SetText("A fine move.");
    window->fraAnnot.SetVisible(true);
    window->mnuVHideAnnot.RaiseClick();
    EXPECT_TRUE(window->mnuVHideAnnot.Checked());
    EXPECT_FALSE(window->fraAnnot.Visible());

    window->mnuVHideAnnot.RaiseClick();
    EXPECT_FALSE(window->mnuVHideAnnot.Checked());
    EXPECT_FALSE(window->fraAnnot.Visible());  // comes back only when the position changes

    // Checked while no comment is shown: nothing to hide, only the check mark.
    window->mnuVHideAnnot.RaiseClick();
    EXPECT_TRUE(window->mnuVHideAnnot.Checked());
    EXPECT_FALSE(window->fraAnnot.Visible());
}

TEST(NextRoundText, TakesTheLeadingNumberRoundsAndAddsOne) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "2.6" rounds to 3 and gives 4, while "2.4" rounds to 2 and gives 3. Text after the number is
    // ignored ("3b" gives 4), and text without a leading number counts as 0 and gives 1. Twenty
    // nines give 10^15 + 1, so a huge number is limited before the one is added.
    const std::vector<Case> cases = {
        {"", "1"},      {"12", "13"},  {"2.6", "4"},  {"2.4", "3"},  {"3b", "4"},
        {" 5", "6"},    {"abc", "1"},  {"-3", "-2"}, {".", "1"},    {"7.", "8"},
        {"99999999999999999999", "1000000000000001"},
    };
    for (const auto& c : cases) EXPECT_EQ(NextRoundText(c.in), c.out) << '"' << c.in << '"';
}

TEST_F(CommandsTest, RoundAndDefaultPlayerButtonsFillTheirBoxes) {
    Open();
    window->Header.txtRound.SetText("2.6");
    backend.PushClickOn(window->Header.cmdHeadRd, 2);
    backend.PushClickOn(window->Header.cmdHeadDefWh, 2);
    Play();
    EXPECT_EQ(window->Header.txtRound.Text(), "4");
    EXPECT_EQ(window->Header.txtWhite.Text(), "Zanderkoff, Quill");
    // The button for White must leave Black's box alone; that box is filled by its own button
    // below.
    EXPECT_EQ(window->Header.txtBlack.Text(), "");
    backend.PushClickOn(window->Header.cmdHeadDefBl, 2);
    backend.PushClickOn(window->Header.cmdHeadRd, 2);
    Play();
    EXPECT_EQ(window->Header.txtBlack.Text(), "Zanderkoff, Quill");
    // The second click counts on from the text now in the box, so the 4 of the first click becomes
    // 5.
    EXPECT_EQ(window->Header.txtRound.Text(), "5");
}

TEST_F(CommandsTest, HeaderBoxesSelectTheirWholeTextOnFocusExceptDateAndRound) {
    Open();
    struct Case {
        forms::TextBox* box;
        bool selectsAll;
    };
    const std::vector<Case> cases = {
        {&window->Header.txtEvent, true},    {&window->Header.txtSite, true},     {&window->Header.txtWhite, true},
        {&window->Header.txtBlack, true},    {&window->Header.txtECO, true},      {&window->Header.txtWhiteELO, true},
        {&window->Header.txtBlackELO, true}, {&window->Header.txtDate, false},    {&window->Header.txtRound, false},
    };
    for (const auto& c : cases) {
        c.box->SetText("some text");
        // Focus goes back to the moves box first, so that every case gains it from the same place
        // and not from the box tested before.
        window->Moves.txtMoves.SetFocus();
        c.box->SetFocus();
        ASSERT_TRUE(c.box->HasFocus()) << c.box->Name();
        EXPECT_EQ(c.box->SelStart(), 0) << c.box->Name();
        // "some text" has nine characters, so 9 is the whole text and 0 means no selection.
        EXPECT_EQ(c.box->SelLength(), c.selectsAll ? 9 : 0) << c.box->Name();
    }
    // Tab from the Event box to the Site box selects the Site text too.
    window->Header.txtEvent.SetFocus();
    // Tab takes the keyboard's way to the box, where the loop above set the focus from code.
    backend.PushKey(forms::kKeyTab);
    Play();
    EXPECT_TRUE(window->Header.txtSite.HasFocus());
    EXPECT_EQ(window->Header.txtSite.SelText(), "some text");

    // The move number of the setup frame does the same once the frame shows.
    window->Setup.fraSetup.SetVisible(true);
    window->Setup.txtMoveNo.SetText("23");
    window->Setup.txtMoveNo.SetFocus();
    EXPECT_EQ(window->Setup.txtMoveNo.SelText(), "23");
}

TEST_F(CommandsTest, CancelMoveDropsAPickedUpPiece) {
    Open();
    window->lblMsg.SetCaption("Illegal move");
    // No piece is really picked up: the flag, the message and the pointer are set by hand to what
    // Cancel Move has to clear.
    state.PieceSelected = true;
    app.SetMousePointer(10);
    backend.PushClickOn(window->Moves.lblCancelMove, 1);
    Play();
    EXPECT_EQ(window->lblMsg.Caption(), "");
    EXPECT_FALSE(state.PieceSelected);
    EXPECT_EQ(app.MousePointer(), 0);
    // The application's pointer number and the shape that reached the backend are checked
    // separately, so a reset that stops halfway is noticed.
    EXPECT_EQ(backend.Pointer(), forms::PointerShape::Default);
}

TEST_F(CommandsTest, EditingThePgnMovetextMarksItEdited) {
    const std::string path = dir.FilePath("one.pgn");
    std::ofstream(path, std::ios::binary) << "[Event \"E\"]\n\n1. d4 *\n";
    Open();
    ASSERT_TRUE(window->OpenPgnFile(path));
    // Opening a file must not count as an edit. This check makes sure that the flag seen below
    // comes from the typing.
    EXPECT_FALSE(state.PgnTextEdited);
    window->Moves.txtPGNMoves.SetFocus();
    backend.PushText("1. e4 ");
    Play();
    EXPECT_TRUE(state.PgnTextEdited);
    EXPECT_TRUE(window->ShownGameEdited());
}

TEST_F(CommandsTest, AboutShowsProductVersionAuthorAndContact) {
    Open();
    // The answer is queued before the click because the box is shown and answered while RaiseClick
    // runs.
    backend.PushBoxAnswer(forms::kIdOk);
    window->mnuHAbout.RaiseClick();
    ASSERT_EQ(backend.Boxes().size(), 1u);
    const forms::BoxRecord& box = backend.Boxes()[0];
    EXPECT_EQ(box.kind, forms::kMbOkOnly);
    EXPECT_EQ(box.text, AboutText());
    // rfind with start position 0 can match only at the beginning, so this tests that the text
    // starts with the product line.
    EXPECT_EQ(box.text.rfind(std::string("Annotrix ") + ANNOTRIX_VERSION + " " + ANNOTRIX_COMMIT_DATE + "\r\n", 0), 0u);
    // Built from a git checkout, the date is the commit's (YYYY-MM-DD), read at configure time.
    const std::string date = ANNOTRIX_COMMIT_DATE;
    EXPECT_TRUE(date == "unknown date" ||
                (date.size() == 10 && date[4] == '-' && date[7] == '-'))
        << date;
    EXPECT_NE(box.text.find("\r\nThe Annotrix developers\r\nReport problems in the project's issue tracker."),
              std::string::npos);
    // Two line feeds mean three lines: product, author and contact, with no line end after the
    // last.
    EXPECT_EQ(std::count(box.text.begin(), box.text.end(), '\n'), 2);
    EXPECT_NE(box.text.find("\r\n" + std::string(kAuthorLine) + "\r\n" + kContactLine),
              std::string::npos);
}

TEST_F(CommandsTest, CtrlCShowsTheColorsWindowModally) {
    Open();
    std::string shownCaption;
    bool modal = false;
    backend.PushCtrl('c');
    // This action runs between Ctrl+C and Escape, while the Colors window is open. It copies what
    // it sees into locals, because the main window is active again once Play returns.
    backend.PushAction([&] {
        shownCaption = app.ActiveForm()->Caption();
        modal = app.ActiveForm()->IsModal();
    });
    backend.PushKey(forms::kKeyEscape);
    Play();
    EXPECT_EQ(shownCaption, "Colors");
    EXPECT_TRUE(modal);
    EXPECT_EQ(app.ActiveForm(), &window->Annotrix);
}

TEST_F(CommandsTest, ExitWritesTheSettingsDeletesTheWorkingFilesAndQuits) {
    state.DefaultPlayer = "";
    state.PgnDirectory = "/home/games";
    exportFiles = {"/tmp/a.txt", "/tmp/b.pgn"};
    Open();
    // The game index is opened so that Exit has this working file to remove too; the position
    // store is already open from the fixture.
    ASSERT_TRUE(state.GameIndexFile.Open(state.GameIndexPath, 8, true));
    backend.PushCtrl('v');  // figurines, stored as FIGURINE=1
    backend.PushCtrl('x');
    Play();
    EXPECT_TRUE(app.Quitting());
    // The whole file is compared, so the order of the keys and the CRLF line ends count as well.
    // The piece and square colours are those set by the fixture.
    EXPECT_EQ(ReadAll(state.ConfigFilePath),
              "DEFAULTPLAYER=Zanderkoff, Quill\r\n"
              "PGNSOURCEFILE=\r\n"
              "PGNDIR=/home/games\r\n"
              "WHITEPIECECOLOR=12\r\n"
              "BLACKPIECECOLOR=0\r\n"
              "WHITESQUARECOLOR=15\r\n"
              "BLACKSQUARECOLOR=11\r\n"
              "FIGURINE=1\r\n"
              "EXPORTFILE1=/tmp/a.txt\r\n"
              "EXPORTFILE2=/tmp/b.pgn\r\n"
              "FLIPBOARD=0\r\nLASTMOVECOLOR=14\r\nCHECKCOLOR=5\r\n");
    EXPECT_FALSE(platform::PathExists(state.PlyStorePath));
    EXPECT_FALSE(platform::PathExists(state.GameIndexPath));
    EXPECT_FALSE(state.PlyStoreFile.IsOpen());
}

TEST_F(CommandsTest, ASettingsFileUnreadableAtStartIsNeverReplaced) {
    std::ofstream(state.ConfigFilePath, std::ios::binary) << "kept as it was";
    state.ConfigFileUnreadable = true;
    Open();
    // Changing the piece display gives Exit a new setting to store, so the unchanged file below
    // shows that the write was held back.
    backend.PushCtrl('v');
    backend.PushCtrl('x');
    Play();
    EXPECT_TRUE(app.Quitting());
    EXPECT_EQ(ReadAll(state.ConfigFilePath), "kept as it was");
    ASSERT_FALSE(backend.Boxes().empty());
    EXPECT_NE(backend.Boxes().back().text.find("could not be read when the program started"),
              std::string::npos);
}

TEST_F(CommandsTest, ExitFromTheMenuBarItemAndAFailedWriteIsReported) {
    // The settings cannot be written where a directory stands in the file's place.
    state.ConfigFilePath = dir.FilePath("blocked");
    // Creating a file at this path must fail because a directory has the name, so the error does
    // not depend on the permissions of the user who runs the test.
    ASSERT_EQ(::mkdir(state.ConfigFilePath.c_str(), 0700), 0);
    Open();
    backend.PushBoxAnswer(forms::kIdOk);
    window->mnuExit.RaiseClick();
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].title, "Annotrix");
    EXPECT_FALSE(backend.Boxes()[0].text.empty());
    // A failed write of the settings is reported but does not stop Exit: the program still quits
    // and the position store is still deleted.
    EXPECT_TRUE(app.Quitting());
    EXPECT_FALSE(platform::PathExists(state.PlyStorePath));
}

}  // namespace
}  // namespace ui::testing
