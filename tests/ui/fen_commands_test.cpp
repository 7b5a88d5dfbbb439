// Copy FEN puts the shown position's full FEN on the clipboard (its failures in boxes); Paste
// FEN in setup proposes the clipboard's text, sets the board and the setup controls up from
// what is confirmed, and refuses a FEN the reader rejects with its message.
#include <optional>
#include <string>
#include <vector>

#include "forms/message_box.h"
#include "main_window_fixture.h"
#include "pgn/fen_writer.h"

namespace ui::testing {
namespace {

// Checks the FEN commands of the main window on a headless backend. Writes to the clipboard end up
// in FakeClipboard, which keeps the text and can be told to fail; reads go round it, through the
// window's ReadClipboard hook, to the fixture's `held`. Each test opens the window, queues keys,
// clicks and answers on the backend and lets Play() run them. An answer has to be queued before
// the box it belongs to comes up, and the recorded boxes add up over a test.
class FakeClipboard : public platform::ClipboardLayer {
public:
    bool SessionPresent() override { return true; }
    bool ServicesPresent() override { return true; }
    bool Open() override { return true; }
    bool Empty() override { return true; }
    // The text is kept even when the write is made to fail, so after a failure `text` shows what
    // was offered, not what was delivered.
    bool SetText(std::string_view t) override {
        text = t;
        return !failWrite;
    }
    bool Close() override { return true; }
    std::string text;
    bool failWrite = false;
};

struct FenCommandsTest : MainWindowFixture {
    FakeClipboard fake;
    std::optional<std::string> held;
    static int Sq(const char* name) { return position::Square::FromName(name)->Index(); }
    // The hook reads `held` when it is called, so a test can change the clipboard's content after
    // opening.
    void OpenWithClipboard() {
        Open();
        window->clipboard = &fake;
        window->ReadClipboard = [this] { return held; };
    }
    void Click(std::initializer_list<const char*> squares) {
        for (const char* s : squares) backend.PushClickOn(window->Board.lblSquare[Sq(s)], 1, 0);
        Play();
    }
};

TEST_F(FenCommandsTest, CopyFenPutsTheShownPositionsFullFenOnTheClipboard) {
    OpenWithClipboard();
    Click({"e2", "e4"});
    backend.PushCtrl('k');
    Play();
    // The en passant square e3 is written after any double step, here with no black pawn able to
    // capture on it.
    EXPECT_EQ(fake.text, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_TRUE(backend.Boxes().empty());
    EXPECT_EQ(window->lblMsg.Caption(), "FEN on the clipboard");
    // A failed transfer says so, in the export's words.
    fake.failWrite = true;
    // Click() runs the command at once, without Play(), so the answer must already be waiting.
    backend.PushBoxAnswer(forms::kIdOk);
    window->mnuECopyFen.Click();
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text, "Export to Clipboard failed.");
}

TEST_F(FenCommandsTest, PasteFenSetsUpTheClipboardsPositionWithItsControls) {
    OpenWithClipboard();
    EXPECT_FALSE(window->mnuEPasteFen.Enabled());  // only while a position is set up
    backend.PushCtrl('s');
    Play();
    ASSERT_TRUE(state.SetupMode);
    EXPECT_FALSE(window->mnuECopyFen.Enabled());
    held = "  r3k2r/8/8/8/4Pp2/8/8/R3K2R b Kq e3 3 20\nsecond line";
    backend.PushClickOn(window->Setup.cmdPasteFen);
    backend.PushInputAnswer("  r3k2r/8/8/8/4Pp2/8/8/R3K2R b Kq e3 3 20 ");
    Play();
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_TRUE(backend.Boxes()[0].input);
    // Of the clipboard's two lines the first is proposed, leading blanks included. The answer,
    // with blanks at both ends, is still read.
    EXPECT_EQ(backend.Boxes()[0].defaultText, "  r3k2r/8/8/8/4Pp2/8/8/R3K2R b Kq e3 3 20");
    EXPECT_EQ(pgn::PositionToFen(state.SetupPosition, 1), "r3k2r/8/8/8/4Pp2/8/8/R3K2R b Kq e3 3 20");
    EXPECT_EQ(window->Board.lblSquare[Sq("e4")].Caption(), "P");
    EXPECT_TRUE(window->Setup.optB2Move.Value());
    // "Kq" gives White the king side and Black the queen side, hence 1, 0, 0, 1 in these four
    // boxes.
    EXPECT_EQ(window->Setup.chkWKKSide.Value(), 1);
    EXPECT_EQ(window->Setup.chkWKQSide.Value(), 0);
    EXPECT_EQ(window->Setup.chkBKKSide.Value(), 0);
    EXPECT_EQ(window->Setup.chkBKQSide.Value(), 1);
    EXPECT_EQ(window->Setup.chkEnPassant.Value(), 1);
    EXPECT_EQ(window->Setup.txtEnPassant.Text(), "e3");
    EXPECT_EQ(window->Setup.txtMoveNo.Text(), "20");
}

TEST_F(FenCommandsTest, ARejectedOrCancelledFenLeavesTheBoardAsItWas) {
    OpenWithClipboard();
    backend.PushCtrl('s');
    Play();
    const position::PositionRecord before = state.SetupPosition;
    // The first placement has no kings, the second has seven ranks instead of eight, and an empty
    // answer counts as Cancel.
    const struct {
        const char* typed;
        const char* message;  // "" for none
    } cases[] = {
        {"8/8/8/8/8/8/8/8 w - - 0 1",
         "The FEN description in this game is erroneous: the position needs exactly one white and "
         "one black king"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
         "The FEN description in this game is erroneous: the placement must describe 8 ranks of 8 "
         "squares"},
        {"", ""},  // cancelled
    };
    for (const auto& c : cases) {
        const std::size_t boxes = backend.Boxes().size();
        backend.PushCtrl('p');
        backend.PushInputAnswer(c.typed);
        if (*c.message) backend.PushBoxAnswer(forms::kIdOk);
        Play();
        // A rejected FEN adds two boxes, the input and the message; a cancelled one adds the input
        // alone.
        ASSERT_EQ(backend.Boxes().size(), boxes + (*c.message ? 2 : 1)) << c.typed;
        if (*c.message) {
            EXPECT_EQ(backend.Boxes().back().text, c.message);
        }
        EXPECT_EQ(state.SetupPosition, before) << c.typed;
    }
}

}  // namespace
}  // namespace ui::testing
