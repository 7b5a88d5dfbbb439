// How the text of a PGN file shows in the main window, headless: each name, comment and
// movetext in the encoding its own bytes have (a file may hold UTF-8 games and Windows-1252
// games side by side), the figurine codes as pieces only on the board and the setup palette,
// and the bytes of the file kept as they are by a revision and by typing.
#include <fstream>
#include <sstream>
#include <string>

#include "forms/display_text.h"
#include "forms/message_box.h"
#include "forms/screen.h"
#include "main_window_fixture.h"

namespace ui::testing {
namespace {

const std::string kUtf8Game =
    "[Event \"M\xC3\xBCnchen \xE2\x80\x9C" "Open\xE2\x80\x9D\"]\n[White \"Van N\xC3\xBCss\"]\n"
    "[Black \"R\xC3\xA9ti\"]\n[Result \"*\"]\n\n1. e4 {Nimzowitsch\xE2\x80\x99s idea} e5 *\n\n";
const std::string kLatin1Game =
    "[Event \"M\xFCnchen \x93Open\x94\"]\n[White \"Van N\xFCss\"]\n[Black \"R\xE9ti\"]\n"
    "[Result \"*\"]\n\n1. e4 {R\xE9ti's \xE6sthetic idea} e5 *\n\n";
const std::string kUnicodeGame =
    "[Event \"Bell\x07\x1B[2J\"]\n[White \"Nguye\xCC\x82\xCC\x83n, Ding \xE4\xB8\x81\"]\n"
    "[Black \"Ka\xCC\x81roly\"]\n[Result \"*\"]\n\n1. e4 {\xE2\x99\x94 is safe} e5 *\n";

struct TextDisplayTest : MainWindowFixture {
    std::string pgnPath;

    void SetUp() override {
        MainWindowFixture::SetUp();
        pgnPath = dir.FilePath("mixed.pgn");
        std::ofstream(pgnPath, std::ios::binary) << kUtf8Game << kLatin1Game << kUnicodeGame;
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgnPath));
        Play();
    }
    // The first `cells` cells of a control's top row, as UTF-8.
    std::string Shown(const forms::Control& control, int cells) {
        app.Render();
        const forms::Rect r = control.ScreenRect();
        std::string out;
        for (int x = r.x; x < r.x + cells; ++x) out += forms::EncodeUtf8(backend.CellAt(x, r.y).ch);
        return out;
    }
    void ShowGame(int game, int ply) {
        window->Viewer.hscPGNGame.SetValue(game);
        window->Viewer.hscPGNMove.SetValue(ply);
        Play();
    }
    std::string FileText() const {
        std::ifstream in(pgnPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(TextDisplayTest, EachTextShowsInItsOwnEncoding) {
    // Ply 1 shows the header; ply 2 the comment after 1. e4, in a frame over the header.
    struct Case {
        int game, ply;
        const forms::Control* control;
        std::string shown;
    };
    const Case cases[] = {
        {1, 1, &window->Header.txtEvent, "München “Open”"},
        {1, 1, &window->Header.txtWhite, "Van Nüss"},
        {1, 1, &window->Header.txtBlack, "Réti    "},
        {1, 2, &window->txtAnnot, "Nimzowitsch’s idea"},
        {2, 1, &window->Header.txtEvent, "München “Open”"},
        {2, 1, &window->Header.txtWhite, "Van Nüss"},
        {2, 1, &window->Header.txtBlack, "Réti    "},
        {2, 2, &window->txtAnnot, "Réti's æsthetic idea"},
        {3, 1, &window->Header.txtEvent, "Bell•←[2J"},                // control bytes as pictures
        {3, 1, &window->Header.txtWhite, "Nguyễn, Ding 丁  "},       // marks composed, wide in two cells
        {3, 1, &window->Header.txtBlack, "Károly"},
        {3, 2, &window->txtAnnot, "♔ is safe"},                // a UTF-8 piece from the file
    };
    for (const Case& c : cases) {
        ShowGame(c.game, c.ply);
        ASSERT_TRUE(c.control->EffectiveVisible()) << "game " << c.game << " " << c.control->Name();
        const int cells = static_cast<int>(forms::DisplayCodePoints(c.shown).size());
        EXPECT_EQ(Shown(*c.control, cells), c.shown) << "game " << c.game << " " << c.control->Name();
    }
}

TEST_F(TextDisplayTest, FigurinesShowOnTheBoardAndPaletteOnly) {
    ShowGame(2, 1);
    backend.PushCtrl('v');  // View Figurine Pieces
    Play();
    ASSERT_TRUE(window->mnuVFigures.Checked());
    EXPECT_EQ(Shown(window->Board.lblSquare[60], 3), " ♚ ");  // the White king on e1
    EXPECT_EQ(Shown(window->Board.lblSquare[2], 3), " ♝ ");   // the Black bishop on c8
    EXPECT_EQ(window->Header.txtBlack.Text(), "R\xE9ti");     // byte 233, the bishop's code
    EXPECT_EQ(Shown(window->Header.txtBlack, 4), "Réti");

    window->mnuESetup.Click();
    Play();
    ASSERT_TRUE(window->Setup.lblPiece[6].EffectiveVisible());
    EXPECT_EQ(Shown(window->Setup.lblPiece[6], 2), "W♝");
    EXPECT_EQ(Shown(window->Setup.lblPiece[1], 2), "B♚");
}

TEST_F(TextDisplayTest, ReviseKeepsTheBytesOfAnUneditedWindows1252Game) {
    ShowGame(2, 2);
    backend.PushBoxAnswer(forms::kIdYes);
    window->mnuFRevise.Click();
    Play();
    const std::string text = FileText();
    EXPECT_EQ(text.substr(0, kUtf8Game.size()), kUtf8Game);
    EXPECT_EQ(text.substr(text.size() - kUnicodeGame.size()), kUnicodeGame);
    for (const char* bytes : {"[Event \"M\xFCnchen \x93Open\x94\"]", "[White \"Van N\xFCss\"]",
                              "[Black \"R\xE9ti\"]", "{R\xE9ti's \xE6sthetic idea}"}) {
        EXPECT_NE(text.find(bytes), std::string::npos) << bytes;
    }
    EXPECT_EQ(Shown(window->txtAnnot, 20), "Réti's æsthetic idea");  // shown again, as before
}

TEST_F(TextDisplayTest, TypingKeepsANameInItsEncoding) {
    struct Case {
        std::string before;
        char32_t typed;
        std::string after;  // the name after typing at its end
        std::string shown;
    };
    const Case cases[] = {
        {"Van N\xC3\xBCss", U'\u00E9', "Van N\xC3\xBCss\xC3\xA9", "Van Nüssé"},
        {"Van Nuss", U'\u00E9', "Van Nuss\xC3\xA9", "Van Nussé"},
        {"Van N\xFCss", U'\u00E9', "Van N\xFCss\xE9", "Van Nüssé"},
        {"Van N\xFCss", U'\u20AC', "Van N\xFCss\x80", "Van Nüss€"},
        // No Windows-1252 byte for it: the name turns UTF-8 as a whole.
        {"Van N\xFCss", U'\u0141', "Van N\xC3\xBCss\xC5\x81", "Van NüssŁ"},
        // A byte that would complete a UTF-8 pair would change how the rest shows.
        {"R\xC3", U'\u00A9', "R\xC3\x83\xC2\xA9", "RÃ©"},
    };
    ShowGame(2, 1);
    for (const Case& c : cases) {
        window->Header.txtWhite.SetText(c.before);
        window->Header.txtWhite.SetFocus();
        backend.PushKey(forms::kKeyEnd);
        backend.PushKey(c.typed);
        Play();
        EXPECT_EQ(window->Header.txtWhite.Text(), c.after) << c.shown;
        const int cells = static_cast<int>(forms::DisplayCodePoints(c.shown).size());
        EXPECT_EQ(Shown(window->Header.txtWhite, cells), c.shown);
    }
}

}  // namespace
}  // namespace ui::testing
