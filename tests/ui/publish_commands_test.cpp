// Publish Game and Publish All Games from the main window, headless: the input box and the
// name it proposes, the published text, the list files, the board on the first position
// afterwards, the recent-export list, a cancelled input box, a file that cannot be opened and
// Esc during Publish All.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export/header_text.h"
#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "tests/test_files.h"
#include "ui/export_window.h"

namespace ui::testing {
namespace {

using test_files::ReadAll;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(text.substr(at, end - at));
    }
    EXPECT_EQ(at, text.size()) << "text after the last CR LF";
    return lines;
}

const char* const kTwoGames =
    "[Event \"Club\"]\n[Site \"Bern\"]\n[Date \"2001.05.06\"]\n[White \"Able\"]\n"
    "[Black \"Baker\"]\n[Result \"1/2-1/2\"]\n[ECO \"C20\"]\n\n"
    "1. e4 e5 {Open game} 2. Nf3 Nc6 1/2-1/2\n\n"
    "[Event \"Second\"]\n[White \"Cole\"]\n[Black \"Dane\"]\n[Result \"1-0\"]\n[ECO \"D00\"]\n\n"
    "1. d4 d5 1-0\n";

constexpr int kDiagramLines = 10;

struct PublishCommandsTest : MainWindowFixture {
    ExportWindow* ew = nullptr;

    void OpenGames() {
        const std::string pgn = dir.FilePath("games.pgn");
        std::ofstream(pgn, std::ios::binary) << kTwoGames;
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgn));
        ew = &window->EnsureExportWindow();
    }
    std::string Path(const char* name) const { return dir.FilePath(name); }
    const forms::BoxRecord& LastBox() const { return backend.Boxes().back(); }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const forms::BoxRecord& b : backend.Boxes())
            if (!b.input) texts.push_back(b.text);
        return texts;
    }
};

TEST_F(PublishCommandsTest, PublishGameAppendsTheShownGameAndShowsItsFirstPosition) {
    OpenGames();
    window->StepTo(4);  // the board in the middle of the game
    ew->cmbExpFile.SetText(Path("other.txt"));
    const std::string notes = Path("Notes.txt");
    std::ofstream(notes, std::ios::binary) << "before\r\n";
    backend.PushInputAnswer(notes);
    backend.PushBoxAnswer(forms::kIdYes);  // append to the file that exists
    window->OnPublishGame();
    Play();

    // The input box was asked with a text file named after the PGN file proposed.
    ASSERT_FALSE(backend.Boxes().empty());
    EXPECT_TRUE(backend.Boxes().front().input);
    EXPECT_EQ(backend.Boxes().front().text, "Export to:");
    EXPECT_EQ(backend.Boxes().front().defaultText, Path("games.txt"));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{notes + " already exists. Append the published text to it?"});

    const std::vector<std::string> lines = Lines(ReadAll(notes));
    const std::vector<std::string> header = Lines(exporting::HeaderText(window->Header.Read()));
    // before, the header, an empty line, the first moves line, a diagram, the comment, the
    // last moves line, the final diagram, two empty lines.
    ASSERT_EQ(lines.size(), 1 + header.size() + 1 + 1 + kDiagramLines + 1 + 1 + kDiagramLines + 2);
    EXPECT_EQ(lines[0], "before");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + header.size()), header);
    std::size_t i = 1 + header.size();
    EXPECT_EQ(lines[i++], "");
    EXPECT_EQ(lines[i++], "1. e4 e5 ");
    i += kDiagramLines;
    EXPECT_EQ(lines[i++], "{Open game}");
    EXPECT_EQ(lines[i++], "2. Nf3 Nc6 1/2-1/2 ");
    i += kDiagramLines;
    EXPECT_EQ(lines[i++], "");
    EXPECT_EQ(lines[i++], "");

    // The board, the move scroll bar and CurrentPly all on the first position.
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 1);
    position::PositionRecord initial;
    position::WriteInitialPosition(initial);
    EXPECT_EQ(state.PositionBuffers[1], initial);
    EXPECT_EQ(window->Viewer.lblPGNMove.Caption(), "White moves");

    // The name is kept for the next publishing command and heads the recent list.
    EXPECT_EQ(window->PublishFileName, notes);
    EXPECT_EQ(ew->cmbExpFile.Text(), notes);
    EXPECT_EQ(exportFiles.front(), notes);
    backend.PushInputAnswer("");  // cancelled: nothing is written
    window->OnPublishGame();
    Play();
    EXPECT_EQ(LastBox().defaultText, notes);
    EXPECT_EQ(Lines(ReadAll(notes)).size(), lines.size());
}

TEST_F(PublishCommandsTest, PublishAllWritesEveryGameAndTheListsAndEndsOnTheLastGame) {
    OpenGames();
    const std::string notes = Path("NOTES");  // no extension: the lists get theirs appended
    backend.PushInputAnswer(notes);
    window->OnPublishAll();
    Play();
    EXPECT_TRUE(MessageTexts().empty());
    const std::vector<std::string> lines = Lines(ReadAll(notes));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Game 1 ");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Game 2 "), 1);
    EXPECT_EQ(ReadAll(Path("NOTES.OPX")), "C20  1 \r\nD00  2 \r\n");
    EXPECT_EQ(ReadAll(Path("NOTES.PLX")), "Able  1 \r\nBaker  1 \r\nCole  2 \r\nDane  2 \r\n");
    // The last game is shown on its first position.
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 2);
    EXPECT_EQ(window->Header.txtEvent.Text(), "Second");
    EXPECT_EQ(state.CurrentPly, 1);
    EXPECT_EQ(window->Viewer.hscPGNMove.Value(), 1);
    EXPECT_EQ(exportFiles.front(), notes);
    EXPECT_EQ(window->PublishFileName, notes);
}

// Publishing never proposes the file last exported to (here a PGN file), and text goes into a
// file that exists only when the user says so.
TEST_F(PublishCommandsTest, AnExistingFileIsAppendedToOnlyAfterAYes) {
    OpenGames();
    const std::string exported = Path("picked.pgn");
    std::ofstream(exported, std::ios::binary) << "[Event \"Kept\"]\r\n";
    ew->cmbExpFile.SetText(exported);
    const std::string proposed = Path("games.txt");
    std::ofstream(proposed, std::ios::binary) << "before\r\n";
    for (auto command : {&MainWindow::OnPublishGame, &MainWindow::OnPublishAll}) {
        backend.PushInputAnswer(proposed);
        backend.PushBoxAnswer(forms::kIdNo);
        (window.get()->*command)();
        Play();
        EXPECT_FALSE(backend.Starved());
        ASSERT_GE(backend.Boxes().size(), 2u);
        EXPECT_EQ(backend.Boxes()[backend.Boxes().size() - 2].defaultText, proposed);
        EXPECT_EQ(LastBox().text, proposed + " already exists. Append the published text to it?");
        EXPECT_EQ(LastBox().kind, forms::kMbYesNo);
        EXPECT_EQ(ReadAll(proposed), "before\r\n");  // No writes nothing
        EXPECT_FALSE(std::ifstream(Path("games.OPX")).good());
    }
    backend.PushInputAnswer(proposed);
    backend.PushBoxAnswer(forms::kIdYes);
    window->OnPublishAll();
    Play();
    EXPECT_EQ(ReadAll(proposed).rfind("before\r\nGame 1 \r\n", 0), 0u);
    EXPECT_EQ(ReadAll(exported), "[Event \"Kept\"]\r\n");
}

TEST_F(PublishCommandsTest, AFileThatCannotBeOpenedIsNamedAndNothingIsWritten) {
    OpenGames();
    const std::string bad = Path("no/such/dir/NOTES.TXT");
    for (auto command : {&MainWindow::OnPublishGame, &MainWindow::OnPublishAll}) {
        backend.PushInputAnswer(bad);
        backend.PushBoxAnswer(forms::kIdOk);
        (window.get()->*command)();
        Play();
        EXPECT_FALSE(backend.Starved());
        EXPECT_EQ(LastBox().text, bad + " is not a valid file");
    }
    EXPECT_TRUE(exportFiles.empty() || exportFiles.front() != bad);
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 1);
}

TEST_F(PublishCommandsTest, EscDuringPublishAllKeepsTheGamesPublishedSoFar) {
    OpenGames();
    window->BatchProgressInterval = std::chrono::milliseconds(0);
    const std::string notes = Path("NOTES.TXT");
    backend.PushInputAnswer(notes);
    backend.PushKey(forms::kKeyEscape);
    window->OnPublishAll();
    Play();
    EXPECT_FALSE(backend.Starved());
    const std::vector<std::string> lines = Lines(ReadAll(notes));
    EXPECT_EQ(lines[0], "Game 1 ");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Game 2 "), 0);
    EXPECT_EQ(ReadAll(Path("NOTES.OPX")), "C20  1 \r\n");
    EXPECT_EQ(window->Viewer.hscPGNGame.Value(), 1);
    EXPECT_EQ(exportFiles.front(), notes);
}

TEST_F(PublishCommandsTest, PublishGameOfTypedMovesAndPublishAllOnlyWithAFile) {
    Open();
    window->Moves.txtMoves.SetText("1. e4 e5");
    const std::string notes = Path("typed.txt");
    backend.PushInputAnswer(notes);
    window->OnPublishGame();
    Play();
    const std::string text = ReadAll(notes);
    EXPECT_NE(text.find("\r\n1. e4 e5\r\n"), std::string::npos) << text;

    // Publish All without a PGN file asks nothing.
    const std::size_t boxes = backend.Boxes().size();
    window->OnPublishAll();
    Play();
    EXPECT_EQ(backend.Boxes().size(), boxes);
}

}  // namespace
}  // namespace ui::testing
