// File, Export from the main window: the dialog gets the shown moves and their selection, and
// a used selection is cleared afterwards.
#include <fstream>
#include <sstream>
#include <string>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "tests/test_files.h"
#include "ui/export_window.h"

namespace ui::testing {
namespace {

using ExportCommandTest = MainWindowFixture;

using test_files::ReadAll;

TEST_F(ExportCommandTest, CtrlEExportsTheSelectedMovesAndClearsTheSelection) {
    Open();
    window->Moves.txtMoves.SetText("1. e4 e5 2. Nf3");
    window->Moves.txtMoves.SetSelStart(9);
    window->Moves.txtMoves.SetSelLength(6);
    const std::string out = dir.FilePath("moves.txt");
    std::string caption;
    backend.PushCtrl('e');
    backend.PushAction([&] {
        caption = app.ActiveForm()->Caption();
        forms::Form* dialog = app.ActiveForm();
        auto* header = dialog->Find("chkExpHeader");
        ASSERT_NE(header, nullptr);
        backend.PushClickOn(*header);  // no header above the moves
        auto* file = static_cast<forms::ComboBox*>(dialog->Find("cmbExpFile"));
        ASSERT_NE(file, nullptr);
        backend.PushAction([file, out] { file->SetText(out); });
        backend.PushClickOn(*dialog->Find("cmdExport"));
    });
    Play();
    EXPECT_EQ(caption, kExportCaption);
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(ReadAll(out), "2. Nf3\r\n\r\n");
    EXPECT_EQ(window->Moves.txtMoves.SelLength(), 0);
    EXPECT_EQ(exportFiles.front(), out);
}

// A game of the open file is exported with its tag lines as they stand: their order, their
// spacing and its own tags, with no roster tag added; a tag edited in its box changes only
// that line.
TEST_F(ExportCommandTest, AGameOfTheFileKeepsItsTagLines) {
    const std::string pgn = dir.FilePath("games.pgn");
    std::ofstream(pgn, std::ios::binary)
        << "[White   \"Carlsen\"]\n[Event \"Blitz\"]\n[TimeControl \"180+2\"]\n\n1. e4 e5 *\n";
    Open();
    ASSERT_TRUE(window->OpenPgnFile(pgn));
    window->Header.txtEvent.SetText("Rapid");
    const std::string out = dir.FilePath("game.pgn");
    backend.PushCtrl('e');
    backend.PushAction([&] {
        forms::Form* dialog = app.ActiveForm();
        auto* file = static_cast<forms::ComboBox*>(dialog->Find("cmbExpFile"));
        ASSERT_NE(file, nullptr);
        backend.PushAction([file, out] { file->SetText(out); });
        backend.PushClickOn(*dialog->Find("cmdExport"));
        // The header lacks roster tags: the export asks whether to go on.
        backend.PushBoxAnswer(forms::kIdYes);
    });
    Play();
    EXPECT_EQ(ReadAll(out),
              "[White   \"Carlsen\"]\n[Event \"Rapid\"]\n[TimeControl \"180+2\"]\n\n1. e4 e5 *\n\n");
}

}  // namespace
}  // namespace ui::testing
