// The Colors window on a headless screen: what it shows when it opens, choosing items and
// colours, Defaults, Save Changes (main board, settings, settings file, a failed write) and
// Cancel, and that a cancelled choice comes back on the next opening.
#include "ui/colors_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "forms/application.h"
#include "forms/headless_backend.h"
#include "forms/message_box.h"
#include "platform/temp_dir.h"

namespace ui {
namespace {

// Screen cell of the window's client (0, 0): the framed window at Top 2, Left 21.
constexpr int kClientX = 22;
constexpr int kClientY = 3;

struct ColorsWindowTest : ::testing::Test {
    forms::HeadlessBackend backend;
    forms::Application app{backend};
    platform::TempDir dir;
    core::AppState state;
    core::Session session{state};
    std::vector<std::string> exportFiles{"/tmp/out.txt"};
    // A stand-in for the main board: White pieces on a1 and b1, Black pieces on a8, e8, empty
    // squares elsewhere.
    forms::Form board{"Annotrix"};
    forms::ControlArray<forms::Label> squares{"lblSquare"};

    void SetUp() override {
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
        state.ConfigFilePath = dir.FilePath("do-zeza.ini");
        state.WhitePieceColor = 12;
        state.BlackPieceColor = 0;
        state.WhiteSquareColor = 15;
        state.BlackSquareColor = 11;
        state.DefaultPlayer = "";
        board.Add(squares[0]);
        for (int i = 1; i < 64; ++i) squares.Load(i);
        for (int i = 0; i < 64; ++i) {
            squares[i].SetForeColor(0);
            squares[i].SetBackColor(IsLightSquare(i) ? 15 : 11);
        }
        squares[56].SetForeColor(12);
        squares[57].SetForeColor(12);
    }

    std::string ConfigText() const {
        std::ifstream in(state.ConfigFilePath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool ConfigHas(const std::string& line) const {
        return ConfigText().find(line + "\r\n") != std::string::npos;
    }
    static int ChosenColour(const ColorsWindow& w) {
        int chosen = -1;
        for (int n = 0; n < 16; ++n)
            if (w.optColor[n].Value()) chosen = n;
        return chosen;
    }
    // Checks the preview against four colours (light, dark, White pieces, Black pieces) and
    // the two highlights (the last move's squares, the king in check).
    static void ExpectPreview(const ColorsWindow& w, int light, int dark, int white, int black,
                              int lastMove = 14, int check = 5) {
        for (int i = 0; i < 64; ++i) {
            const int back = i == kPreviewCheck ? check
                             : i == kPreviewLastMoveFrom || i == kPreviewLastMoveTo
                                 ? lastMove
                                 : IsLightSquare(i) ? light : dark;
            EXPECT_EQ(w.lblSquare[i].BackColor(), back) << i;
            if (i < 24) {
                EXPECT_EQ(w.lblSquare[i].ForeColor(), black) << i;
            } else if (i >= 40) {
                EXPECT_EQ(w.lblSquare[i].ForeColor(), white) << i;
            }
        }
    }
};

TEST_F(ColorsWindowTest, OpensOnWhiteSquaresWithTheCurrentColoursShown) {
    ColorsWindow w(session, exportFiles, &squares);
    backend.PushAction([&] {
        EXPECT_TRUE(w.optItem[0].Value());
        EXPECT_EQ(ChosenColour(w), 15);
        ExpectPreview(w, 15, 11, 12, 0);
        EXPECT_EQ(w.PendingWhiteSquareColor, 15);
        EXPECT_EQ(w.PendingBlackSquareColor, 11);
        EXPECT_EQ(w.PendingWhitePieceColor, 12);
        EXPECT_EQ(w.PendingBlackPieceColor, 0);
        app.Render();
        EXPECT_NE(backend.Row(2).find("Colors"), std::string::npos);
        // The item options down the left.
        EXPECT_NE(backend.Row(kClientY + 0).find("White Squares"), std::string::npos);
        EXPECT_NE(backend.Row(kClientY + 3).find("Black Pieces"), std::string::npos);
        // The preview: letters on the back ranks, figurines in front of them, both pawn forms.
        EXPECT_EQ(backend.CellAt(kClientX + 1, kClientY + 4).ch, U'R');
        EXPECT_EQ(backend.CellAt(kClientX + 4 * 3 + 1, kClientY + 11).ch, U'K');
        EXPECT_EQ(backend.CellAt(kClientX + 1, kClientY + 6).ch, U'P');
        EXPECT_EQ(backend.CellAt(kClientX + 1, kClientY + 5).ch, U'\u265C');   // a figurine rook
        EXPECT_EQ(backend.CellAt(kClientX + 13, kClientY + 9).ch, U'\u265F');  // a figurine pawn
        EXPECT_EQ(backend.CellAt(kClientX + 13, kClientY + 9).fg, 12);
        EXPECT_EQ(backend.CellAt(kClientX, kClientY + 4).bg, 15);
        EXPECT_EQ(backend.CellAt(kClientX + 3, kClientY + 4).bg, 11);
        // Each colour option drawn in its own colour, named.
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(backend.CellAt(kClientX + 24 + 10, kClientY + n).bg, n) << n;
            EXPECT_EQ(backend.CellAt(kClientX + 24 + 4, kClientY + n).fg, n <= 9 ? 15 : 1) << n;
        }
        EXPECT_NE(backend.Row(kClientY + 13).find("Pink"), std::string::npos);
        // Every colour has a name of its own: the two whites are told apart.
        std::set<std::string> names;
        for (int n = 0; n < 16; ++n) names.insert(w.optColor[n].Caption());
        EXPECT_EQ(names.size(), 16u);
        EXPECT_NE(backend.Row(kClientY + 7).find("Light Gray"), std::string::npos);
        EXPECT_NE(backend.Row(kClientY + 15).find("White"), std::string::npos);
        EXPECT_NE(backend.Row(kClientY + 0).find("Save Changes"), std::string::npos);
        EXPECT_NE(backend.Row(kClientY + 3).find("Defaults"), std::string::npos);
        EXPECT_NE(backend.Row(kClientY + 6).find("Cancel"), std::string::npos);
    });
    backend.PushKey(forms::kKeyEscape);
    EXPECT_FALSE(w.ShowColors());
    EXPECT_FALSE(backend.Starved());
}

TEST_F(ColorsWindowTest, TheHighlightsAreChosenLikeTheBoardColoursAndSaved) {
    ColorsWindow w(session, exportFiles, &squares);
    backend.PushAction([&] {
        app.Render();
        EXPECT_NE(backend.Row(kClientY + 12).find("Last Move"), std::string::npos);
        EXPECT_NE(backend.Row(kClientY + 13).find("Check"), std::string::npos);
    });
    backend.PushClickOn(w.optItem[4]);
    backend.PushAction([&] { EXPECT_EQ(ChosenColour(w), 14); });
    backend.PushClickOn(w.optColor[10]);
    backend.PushClickOn(w.optItem[5]);
    backend.PushAction([&] { EXPECT_EQ(ChosenColour(w), 5); });
    backend.PushClickOn(w.optColor[13]);
    backend.PushAction([&] { ExpectPreview(w, 15, 11, 12, 0, 10, 13); });
    backend.PushClickOn(w.cmdSave);
    EXPECT_TRUE(w.ShowColors());
    EXPECT_EQ(state.LastMoveColor, 10);
    EXPECT_EQ(state.CheckColor, 13);
    EXPECT_TRUE(ConfigHas("LASTMOVECOLOR=10"));
    EXPECT_TRUE(ConfigHas("CHECKCOLOR=13"));
    // Defaults bring the standard highlights back too.
    backend.PushClickOn(w.cmdDefaults);
    backend.PushAction([&] { ExpectPreview(w, 15, 11, 12, 0, 14, 5); });
    backend.PushClickOn(w.cmdSave);
    w.ShowColors();
    EXPECT_EQ(state.LastMoveColor, 14);
    EXPECT_EQ(state.CheckColor, 5);
}

TEST_F(ColorsWindowTest, ItemsShowTheirColourAndColoursRecolourThePreview) {
    ColorsWindow w(session, exportFiles, &squares);
    backend.PushClickOn(w.optItem[2], 1, 0);  // White Pieces
    backend.PushAction([&] {
        EXPECT_EQ(ChosenColour(w), 12);
    });
    backend.PushClickOn(w.optColor[4], 5, 0);  // Red
    backend.PushAction([&] {
        EXPECT_EQ(w.PendingWhitePieceColor, 4);
        ExpectPreview(w, 15, 11, 4, 0);
    });
    backend.PushClickOn(w.optItem[1], 1, 0);  // Black Squares
    backend.PushAction([&] {
        EXPECT_EQ(ChosenColour(w), 11);
    });
    backend.PushClickOn(w.optColor[2], 5, 0);  // Green
    backend.PushAction([&] {
        ExpectPreview(w, 15, 2, 4, 0);
        // The main board is not touched before Save Changes.
        EXPECT_EQ(squares[1].BackColor(), 11);
        EXPECT_EQ(squares[56].ForeColor(), 12);
    });
    backend.PushClickOn(w.cmdSave, 2, 1);
    EXPECT_TRUE(w.ShowColors());
    EXPECT_FALSE(backend.Starved());
    EXPECT_EQ(state.WhitePieceColor, 4);
    EXPECT_EQ(state.BlackSquareColor, 2);
    EXPECT_EQ(state.WhiteSquareColor, 15);
    EXPECT_EQ(state.BlackPieceColor, 0);
    EXPECT_EQ(squares[0].BackColor(), 15);
    EXPECT_EQ(squares[1].BackColor(), 2);
    EXPECT_EQ(squares[56].ForeColor(), 4);
    EXPECT_EQ(squares[57].ForeColor(), 4);
    EXPECT_EQ(squares[0].ForeColor(), 0);
    EXPECT_TRUE(ConfigHas("WHITEPIECECOLOR=4"));
    EXPECT_TRUE(ConfigHas("BLACKSQUARECOLOR=2"));
    EXPECT_TRUE(ConfigHas("EXPORTFILE1=/tmp/out.txt"));
    EXPECT_TRUE(ConfigHas("DEFAULTPLAYER=Zanderkoff, Quill"));
    EXPECT_EQ(state.DefaultPlayer, "Zanderkoff, Quill");
}

TEST_F(ColorsWindowTest, CancelKeepsTheBoardAndTheChoiceComesBack) {
    ColorsWindow w(session, exportFiles, &squares);
    backend.PushClickOn(w.optItem[3], 1, 0);
    backend.PushClickOn(w.optColor[14], 5, 0);
    backend.PushClickOn(w.cmdCancel, 2, 1);
    EXPECT_FALSE(w.ShowColors());
    EXPECT_EQ(state.BlackPieceColor, 0);
    EXPECT_EQ(squares[4].ForeColor(), 0);
    EXPECT_FALSE(std::ifstream(state.ConfigFilePath).good());  // nothing written

    // The next opening shows the cancelled choice, and saving it applies it.
    backend.PushAction([&] {
        EXPECT_TRUE(w.optItem[3].Value());
        EXPECT_EQ(ChosenColour(w), 14);
        ExpectPreview(w, 15, 11, 12, 14);
    });
    backend.PushClickOn(w.cmdSave, 2, 1);
    EXPECT_TRUE(w.ShowColors());
    EXPECT_EQ(state.BlackPieceColor, 14);
    EXPECT_EQ(squares[4].ForeColor(), 14);
    EXPECT_EQ(squares[56].ForeColor(), 12);
    EXPECT_TRUE(ConfigHas("BLACKPIECECOLOR=14"));
    EXPECT_FALSE(backend.Starved());
}

TEST_F(ColorsWindowTest, DefaultsThenSaveRestoresTheStandardColours) {
    state.WhitePieceColor = 1;
    state.BlackPieceColor = 2;
    state.WhiteSquareColor = 3;
    state.BlackSquareColor = 4;
    ColorsWindow w(session, exportFiles);
    backend.PushClickOn(w.optItem[2], 1, 0);
    backend.PushClickOn(w.cmdDefaults, 2, 1);
    backend.PushAction([&] {
        ExpectPreview(w, 15, 11, 12, 0);
        // The chosen item and colour option stay as they were.
        EXPECT_TRUE(w.optItem[2].Value());
        EXPECT_EQ(ChosenColour(w), 1);
    });
    backend.PushClickOn(w.cmdSave, 2, 1);
    EXPECT_TRUE(w.ShowColors());
    EXPECT_EQ(state.WhiteSquareColor, 15);
    EXPECT_EQ(state.BlackSquareColor, 11);
    EXPECT_EQ(state.WhitePieceColor, 12);
    EXPECT_EQ(state.BlackPieceColor, 0);
    for (const char* line : {"WHITEPIECECOLOR=12", "BLACKPIECECOLOR=0", "WHITESQUARECOLOR=15",
                             "BLACKSQUARECOLOR=11"})
        EXPECT_TRUE(ConfigHas(line)) << line;

    // Saving again without a change writes the file but reports no change of colours.
    backend.PushClickOn(w.cmdSave, 2, 1);
    EXPECT_FALSE(w.ShowColors());
    EXPECT_FALSE(backend.Starved());
}

TEST_F(ColorsWindowTest, SamePieceColoursThenTheNextSaveMakesEveryPieceWhite) {
    ColorsWindow w(session, exportFiles, &squares);
    // Black pieces take the White colour 12.
    backend.PushClickOn(w.optItem[3], 1, 0);
    backend.PushClickOn(w.optColor[12], 5, 0);
    backend.PushClickOn(w.cmdSave, 2, 1);
    EXPECT_TRUE(w.ShowColors());
    EXPECT_EQ(squares[4].ForeColor(), 12);
    EXPECT_EQ(squares[1].ForeColor(), 12);  // empty squares take the Black colour too
    // Now Black goes back to 0 and White becomes 9: every square showed 12, so all are "White".
    backend.PushClickOn(w.optColor[0], 5, 0);
    backend.PushClickOn(w.optItem[2], 1, 0);
    backend.PushClickOn(w.optColor[9], 5, 0);
    backend.PushClickOn(w.cmdSave, 2, 1);
    EXPECT_TRUE(w.ShowColors());
    for (int i : {0, 4, 1, 56}) EXPECT_EQ(squares[i].ForeColor(), 9) << i;
    EXPECT_FALSE(backend.Starved());
}

TEST_F(ColorsWindowTest, AFailedWriteIsReportedAndTheColoursStayApplied) {
    // The settings file's directory is a plain file: the write cannot succeed.
    std::ofstream(dir.FilePath("not-a-dir")) << "x";
    state.ConfigFilePath = dir.FilePath("not-a-dir/do-zeza.ini");
    ColorsWindow w(session, exportFiles, &squares);
    backend.PushClickOn(w.optColor[1], 5, 0);
    backend.PushClickOn(w.cmdSave, 2, 1);
    backend.PushBoxAnswer(forms::kIdOk);
    EXPECT_TRUE(w.ShowColors());
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].title, "Colors");
    EXPECT_NE(backend.Boxes()[0].text.find("not-a-dir"), std::string::npos) << backend.Boxes()[0].text;
    EXPECT_EQ(state.WhiteSquareColor, 1);
    EXPECT_EQ(squares[0].BackColor(), 1);
    EXPECT_FALSE(w.Colors.Visible());
    EXPECT_FALSE(backend.Starved());
}

}  // namespace
}  // namespace ui
