// Every annotation sign reaches the screen as itself: each of its characters takes one cell,
// so none is replaced on the way to the terminal and captions keep their width.
#include <gtest/gtest.h>

#include "forms/display_text.h"
#include "pgn/nag_symbols.h"

namespace ui {
namespace {

TEST(NagSymbolsTest, EverySignShowsInOneCellPerCharacter) {
    for (int nag = 0; nag < 256; ++nag) {
        const std::string sign = pgn::NagText(nag);
        for (char32_t ch : forms::DisplayCodePoints(sign))
            EXPECT_TRUE(forms::IsSingleCellCharacter(ch)) << nag << " U+" << std::hex << int(ch);
    }
}

}  // namespace
}  // namespace ui
