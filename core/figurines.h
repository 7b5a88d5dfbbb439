#pragma once
// The two ways the board shows pieces: letters (K Q R B N P) or figurines, the six character
// codes 230..235 whose 8x16 pictures are kept here as data. The colour of a piece's character
// tells White from Black; these functions never touch colours.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

enum PieceKind { King = 0, Queen, Rook, Bishop, Knight, Pawn };
inline constexpr int kPieceKinds = 6;

inline constexpr unsigned char kFirstFigurineCode = 230;  // King; then Queen .. Pawn up to 235

// One glyph: 16 rows of 8 pixels from the top row down, the high bit the leftmost pixel.
struct FigurineGlyph {
    unsigned char code;
    std::array<std::uint8_t, 16> rows;
};

inline constexpr std::array<FigurineGlyph, kPieceKinds> kFigurineGlyphs = {{
    {230, {0, 0, 24, 126, 24, 24, 60, 126, 126, 126, 126, 255, 255, 0, 0, 0}},   // King
    {231, {0, 0, 0, 36, 189, 219, 90, 126, 126, 126, 126, 255, 255, 0, 0, 0}},   // Queen
    {232, {0, 0, 0, 0, 219, 219, 255, 126, 126, 126, 126, 255, 255, 0, 0, 0}},   // Rook
    {233, {0, 0, 0, 0, 20, 44, 118, 122, 124, 126, 60, 255, 255, 0, 0, 0}},      // Bishop
    {234, {0, 0, 0, 4, 30, 127, 119, 7, 15, 63, 127, 255, 255, 0, 0, 0}},        // Knight
    {235, {0, 0, 0, 0, 0, 0, 60, 60, 24, 60, 60, 60, 126, 0, 0, 0}},             // Pawn
}};

// What each piece kind is shown with, King .. Pawn; one byte each.
using PieceDisplayTable = std::array<std::string, kPieceKinds>;

PieceDisplayTable LetterPieceDisplay();    // "K" "Q" "R" "B" "N" "P"
PieceDisplayTable FigurinePieceDisplay();  // bytes 230 .. 235

// The piece kind a caption shows, from its first byte (letter or figurine code); -1 for an
// empty caption or any other first byte.
int PieceKindOfCaption(std::string_view caption);

// A square's caption after a change of display: a caption showing a piece becomes that
// piece's entry of `display`; empty and other captions stay as they are.
std::string RewritePieceCaption(std::string_view caption, const PieceDisplayTable& display);

// The twelve captions of the setup palette: "W" then "B" followed by each piece, King first.
std::array<std::string, 2 * kPieceKinds> PaletteCaptions(const PieceDisplayTable& display);

// The outcome of one of the two View commands: the new table, the two menu checks and the
// mode stored as FIGURINE.
struct PieceDisplayChoice {
    PieceDisplayTable PieceDisplay;
    bool figuresChecked = false;  // mnuVFigures
    bool textChecked = false;     // mnuVText
    int FigurineMode = 0;
};

PieceDisplayChoice ChooseTextPieces();
// View Figurine Pieces toggles: when figurines are already checked it chooses letters.
PieceDisplayChoice ChooseFigurinePieces(bool figuresCurrentlyChecked);
// The Load handler's choice: figurines exactly when the stored mode is 1.
PieceDisplayChoice ChooseStartPieces(int figurineMode);

}  // namespace core
