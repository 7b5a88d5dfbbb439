#include "ui/annotate_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/message_box.h"
#include "tests/ui/main_window_fixture.h"

namespace ui {
namespace {

const std::string kFakeEngine = std::string(ANNOTRIX_FIXTURES) + "/../engine/fake_uci_engine.sh";

struct AnnotateWindowTest : testing::MainWindowFixture {
    // A game with a comment; the engine finds 1. e4 a blunder against 1. d4.
    void OpenGame(const std::string& script) {
        const std::string pgn = dir.FilePath("game.pgn");
        std::ofstream(pgn, std::ios::binary)
            << "[Event \"A\"]\n[Result \"*\"]\n\n1. e4 {start} e5 2. Nf3 *\n";
        std::ofstream(dir.FilePath("script")) << script;
        state.EngineSetting =
            "'" + kFakeEngine + "' scores /dev/null '" + dir.FilePath("script") + "'";
        Open();
        ASSERT_TRUE(window->OpenPgnFile(pgn));
    }
};

TEST_F(AnnotateWindowTest, AnnotatesTheShownGameAsAnEdit) {
    // Black's e5 (from +1.00 to 0.00) is a mistake without a line: the engine gave none.
    OpenGame("0 cp 100 pv d2d4 d7d5\n1 cp 100\n");
    // Cancel first: nothing changes.
    backend.PushKey(forms::kKeyEscape);
    window->RunCommand(core::Command::AnnotateGame);
    EXPECT_FALSE(state.PgnTextEdited);
    // Enter annotates with the dialog's defaults (a second per move; the engine answers at once).
    backend.PushKey(forms::kKeyEnter);
    window->RunCommand(core::Command::AnnotateGame);
    EXPECT_EQ(window->Moves.txtPGNMoves.Text(),
              "1. e4 $4 {[%eval -1.00] start} (1. d4 d5) e5 $2 {[%eval 0.00]} 2. Nf3\r\n"
              "{[%eval 0.00]} *\r\n");
    EXPECT_TRUE(state.PgnTextEdited);
}

TEST_F(AnnotateWindowTest, AnEngineThatDiesLeavesWhatWasDone) {
    OpenGame("0 cp 100 pv d2d4 d7d5\n1 cp 100\n3 die\n");
    backend.PushKey(forms::kKeyEnter);
    backend.PushBoxAnswer(forms::kIdOk);
    window->RunCommand(core::Command::AnnotateGame);
    ASSERT_EQ(backend.Boxes().size(), 1u);
    EXPECT_EQ(backend.Boxes()[0].text,
              "The engine ended unexpectedly. The moves annotated so far are kept.");
    EXPECT_EQ(window->Moves.txtPGNMoves.Text(),
              "1. e4 $4 {[%eval -1.00] start} (1. d4 d5) e5 $2 {[%eval 0.00]} 2. Nf3 *\r\n");
}

}  // namespace
}  // namespace ui
