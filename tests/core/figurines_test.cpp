#include "core/figurines.h"

#include <gtest/gtest.h>

namespace {

// One byte each, 0xE6 to 0xEB, which is 230 to 235 and matches the codes of the glyph table. A
// single byte like this isn't valid UTF-8, so failure output may look odd.
const std::string kFigKing = "\xE6", kFigQueen = "\xE7", kFigRook = "\xE8", kFigBishop = "\xE9",
                  kFigKnight = "\xEA", kFigPawn = "\xEB";

TEST(PieceDisplay, TablesForBothModes) {
    EXPECT_EQ(core::LetterPieceDisplay(), (core::PieceDisplayTable{"K", "Q", "R", "B", "N", "P"}));
    EXPECT_EQ(core::FigurinePieceDisplay(),
              (core::PieceDisplayTable{kFigKing, kFigQueen, kFigRook, kFigBishop, kFigKnight, kFigPawn}));
}

TEST(PieceDisplay, EachPieceReadsBackFromItsLetterAndItsFigurine) {
    // What the board writes for a piece in either mode is read back as that piece, and the
    // picture kept for it is the one of the code the board writes.
    const auto letters = core::LetterPieceDisplay();
    const auto figures = core::FigurinePieceDisplay();
    for (int k = 0; k < core::kPieceKinds; ++k) {
        SCOPED_TRACE(letters[k]);
        EXPECT_EQ(core::PieceKindOfCaption(letters[k]), k);
        EXPECT_EQ(core::PieceKindOfCaption(figures[k]), k);
        ASSERT_EQ(figures[k].size(), 1u);
        EXPECT_EQ(core::kFigurineGlyphs[k].code, static_cast<unsigned char>(figures[k][0]));
        // Six different pictures: no piece is drawn as another.
        for (int other = 0; other < k; ++other)
            EXPECT_NE(core::kFigurineGlyphs[k].rows, core::kFigurineGlyphs[other].rows) << other;
    }
    for (const char* other : {"", "k", "W", "\xE5", "\xEC"}) EXPECT_EQ(core::PieceKindOfCaption(other), -1) << other;
}

TEST(ApplyPieceDisplay, CaptionsRewriteBothWays) {
    const auto letters = core::LetterPieceDisplay();
    const auto figures = core::FigurinePieceDisplay();
    struct Case {
        std::string caption, asLetters, asFigures;
    };
    // Each caption is tried with both tables, also when it already has the wanted form and must
    // stay as it is. For a piece the first character decides and the rest is dropped, so Kx
    // becomes K.
    const Case cases[] = {
        {"K", "K", kFigKing},   {"Q", "Q", kFigQueen},   {"R", "R", kFigRook},
        {"B", "B", kFigBishop}, {"N", "N", kFigKnight},  {"P", "P", kFigPawn},
        {kFigKing, "K", kFigKing}, {kFigPawn, "P", kFigPawn}, {kFigKnight, "N", kFigKnight},
        {"", "", ""},              // empty squares stay empty
        {" ", " ", " "},           // other first characters are left alone
        {"x", "x", "x"},
        {"k", "k", "k"},           // only the upper-case letters are pieces
        {"\xEC", "\xEC", "\xEC"},  // the code after the pawn is not a piece
        {"Kx", "K", kFigKing},     // the caption becomes the piece's entry
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::RewritePieceCaption(c.caption, letters), c.asLetters) << c.caption;
        EXPECT_EQ(core::RewritePieceCaption(c.caption, figures), c.asFigures) << c.caption;
    }
}

TEST(ApplyPieceDisplay, PaletteCaptionsInBothModes) {
    // White comes before Black for each kind, so kind k sits at 2k and 2k + 1; the pawn, kind 5,
    // is at 10 and 11. The colour prefix stays a letter in both modes.
    const std::array<std::string, 12> letterPalette = {"WK", "BK", "WQ", "BQ", "WR", "BR",
                                                       "WB", "BB", "WN", "BN", "WP", "BP"};
    EXPECT_EQ(core::PaletteCaptions(core::LetterPieceDisplay()), letterPalette);
    const auto figurePalette = core::PaletteCaptions(core::FigurinePieceDisplay());
    EXPECT_EQ(figurePalette[0], "W" + kFigKing);
    EXPECT_EQ(figurePalette[1], "B" + kFigKing);
    EXPECT_EQ(figurePalette[10], "W" + kFigPawn);
    EXPECT_EQ(figurePalette[11], "B" + kFigPawn);
}

TEST(ViewCommands, FigurineCommandTogglesAndTextCommandResets) {
    struct Case {
        const char* name;
        core::PieceDisplayChoice choice;
        bool figures;
        int mode;
    };
    // The argument of ChooseFigurinePieces tells whether figurines are on now, which is why true
    // leads back to letters. ChooseStartPieces takes a mode number, and 7 falls back to letters
    // just as 0 does.
    const Case cases[] = {
        {"figurines from letters", core::ChooseFigurinePieces(false), true, 1},
        {"figurines chosen again returns to letters", core::ChooseFigurinePieces(true), false, 0},
        {"text pieces", core::ChooseTextPieces(), false, 0},
        {"start with mode 1", core::ChooseStartPieces(1), true, 1},
        {"start with mode 0", core::ChooseStartPieces(0), false, 0},
        {"start with another number", core::ChooseStartPieces(7), false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.choice.figuresChecked, c.figures) << c.name;
        // The two check marks exclude each other, so exactly one is set after a choice.
        EXPECT_EQ(c.choice.textChecked, !c.figures) << c.name;
        EXPECT_EQ(c.choice.FigurineMode, c.mode) << c.name;
        EXPECT_EQ(c.choice.PieceDisplay, c.figures ? core::FigurinePieceDisplay() : core::LetterPieceDisplay())
            << c.name;
    }
}

TEST(ViewCommands, SwitchingTwiceGivesBackEveryCaption) {
    // A board row as the square labels hold it: pieces, empties and a stray caption.
    const std::vector<std::string> row = {"R", "", "B", "Q", "K", "", "N", "?"};
    const auto figures = core::FigurinePieceDisplay();
    const auto letters = core::LetterPieceDisplay();
    // The way back works because the row starts in letter form; a caption that isn't a piece
    // passes through both steps unchanged.
    for (const auto& caption : row) {
        const auto there = core::RewritePieceCaption(caption, figures);
        EXPECT_EQ(core::RewritePieceCaption(there, letters), caption);
    }
}

}  // namespace
