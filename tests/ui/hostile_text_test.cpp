// A PGN file of hostile text (every byte in tags and comments, terminal escape sequences,
// broken and unusual UTF-8, lines of 10 MiB), opened in the main window and stepped through:
// every cell on the screen holds one printable character that fills one column, so nothing of
// the file can reach a terminal as a control or shift the columns. The file is made by the
// fixture script at test time.
#include <cstdlib>
#include <string>

#include "forms/char_width.h"
#include "main_window_fixture.h"

namespace ui::testing {
namespace {

struct HostileTextTest : MainWindowFixture {
    // Describes the first cell that a terminal would not show as one plain column, or "".
    std::string FirstBadCell() const {
        for (int y = 0; y < forms::kScreenHeight; ++y) {
            for (int x = 0; x < forms::kScreenWidth; ++x) {
                const char32_t ch = backend.CellAt(x, y).ch;
                const bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
                if (control || (ch != U'\uFFFD' && forms::CharacterColumns(ch) != 1)) {
                    return "cell " + std::to_string(x) + "," + std::to_string(y) + " holds U+" +
                           std::to_string(static_cast<unsigned long>(ch));
                }
            }
        }
        return "";
    }
};

TEST_F(HostileTextTest, EveryScreenHoldsOnlyPrintableCells) {
    const std::string path = dir.FilePath("hostile.pgn");
    const std::string command =
        "bash '" + std::string(ANNOTRIX_FIXTURES) + "/make_hostile_pgn.sh' '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    Open();
    ASSERT_TRUE(window->OpenPgnFile(path));
    Play();
    ASSERT_EQ(window->Viewer.hscPGNGame.Max(), 3);
    int screens = 0;
    for (int game = 1; game <= 3; ++game) {
        window->Viewer.hscPGNGame.SetValue(game);
        Play();
        ASSERT_EQ(window->Viewer.lblPGNGame.Caption(), "Game " + std::to_string(game));
        EXPECT_EQ(FirstBadCell(), "") << "game " << game;
        ++screens;
        // Every position, so that every comment is shown in the annotation frame.
        int comments = 0;
        for (int ply = 1; ply <= window->Viewer.hscPGNMove.Max(); ++ply) {
            window->Viewer.hscPGNMove.SetValue(ply);
            Play();
            if (window->fraAnnot.Visible()) ++comments;
            EXPECT_EQ(FirstBadCell(), "") << "game " << game << ", ply " << ply;
            ++screens;
        }
        EXPECT_GE(comments, game == 1 ? 3 : 1) << "game " << game;
    }
    // The moves box and the header boxes scrolled to their ends show the far parts too.
    window->Viewer.hscPGNGame.SetValue(2);
    window->Moves.txtPGNMoves.SetFocus();
    backend.PushKey(forms::kKeyEnd, false, true);
    Play();
    EXPECT_EQ(FirstBadCell(), "");
    window->Viewer.hscPGNGame.SetValue(1);
    window->Header.txtWhite.SetFocus();
    backend.PushKey(forms::kKeyEnd);
    Play();
    EXPECT_EQ(FirstBadCell(), "");
    EXPECT_GT(screens, 12);
}

}  // namespace
}  // namespace ui::testing
