// File, Export from the main window: the dialog gets the shown moves and their selection, and
// a used selection is cleared afterwards.
#include <fstream>
#include <sstream>
#include <string>

#include "main_window_fixture.h"
#include "tests/test_files.h"
#include "ui/export_window.h"

namespace ui::testing {
namespace {

using ExportCommandTest = MainWindowFixture;

using test_files::ReadAll;

TEST_F(ExportCommandTest, CtrlEExportsTheSelectedMovesAndClearsTheSelection) {
    Open();
    window->txtMoves.SetText("1. e4 e5 2. Nf3");
    window->txtMoves.SetSelStart(9);
    window->txtMoves.SetSelLength(6);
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
    EXPECT_EQ(window->txtMoves.SelLength(), 0);
    EXPECT_EQ(exportFiles.front(), out);
}

}  // namespace
}  // namespace ui::testing
