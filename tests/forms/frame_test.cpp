// A frame's top border: its caption, a status text at the right end that the caption gives
// way to, and a caption too long for the border shown by its end after an ellipsis.
#include "forms/frame.h"

#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/headless_backend.h"

namespace forms {
namespace {

TEST(FrameTest, CaptionAndStatusShareTheTopBorder) {
    HeadlessBackend backend;
    Application app{backend};
    Form form{"frmMain", "Main"};
    Frame frame{"fraMoves", "Moves from /games/club.pgn"};
    frame.SetGeometry(0, 0, 3, 40);  // screen row 1, columns 0..39: 36 cells for the texts
    form.Add(frame);
    form.Show();
    const struct {
        const char* status;
        const char* border;
    } cases[] = {
        {"", "┌ Moves from /games/club.pgn ──────────┐"},
        {"White 0:03:00", "┌ …rom /games/club.pgn ─ White 0:03:00 ┐"},
        {"White 0:03:00  Eval +0.17", "┌ …lub.pgn ─ White 0:03:00  Eval +0.17 ┐"},
    };
    for (const auto& c : cases) {
        frame.SetStatusText(c.status);
        app.Render();
        EXPECT_EQ(backend.Row(1).substr(0, std::string(c.border).size()), c.border) << c.status;
    }
}

}  // namespace
}  // namespace forms
