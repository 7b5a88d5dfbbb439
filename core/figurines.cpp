/*
 * Maps piece kinds to the one-byte captions that show them, letters or figurine codes, and back.
 * PieceKindOfCaption reads both forms, so RewritePieceCaption can switch a caption either way
 * without being told the old display. The Choose functions bundle a table with its matching menu
 * checks and mode.
 */
#include "core/figurines.h"

namespace core {

PieceDisplayTable LetterPieceDisplay() { return {"K", "Q", "R", "B", "N", "P"}; }

PieceDisplayTable FigurinePieceDisplay() {
    PieceDisplayTable table;
    for (int k = 0; k < kPieceKinds; ++k) table[k] = std::string(1, static_cast<char>(kFirstFigurineCode + k));
    return table;
}

int PieceKindOfCaption(std::string_view caption) {
    if (caption.empty()) return -1;
    // Made unsigned first: where char is signed, bytes 230 to 235 would be negative and fail the
    // range test.
    const auto first = static_cast<unsigned char>(caption.front());
    if (first >= kFirstFigurineCode && first < kFirstFigurineCode + kPieceKinds) return first - kFirstFigurineCode;
    switch (first) {
        case 'K': return King;
        case 'Q': return Queen;
        case 'R': return Rook;
        case 'B': return Bishop;
        case 'N': return Knight;
        case 'P': return Pawn;
        default: return -1;
    }
}

std::string RewritePieceCaption(std::string_view caption, const PieceDisplayTable& display) {
    const int kind = PieceKindOfCaption(caption);
    return kind < 0 ? std::string(caption) : display[kind];
}

std::array<std::string, 2 * kPieceKinds> PaletteCaptions(const PieceDisplayTable& display) {
    std::array<std::string, 2 * kPieceKinds> captions;
    for (int k = 0; k < kPieceKinds; ++k) {
        // Kind k fills entries 2k and 2k + 1, so Knight (4) gives "WN" at 8 and "BN" at 9 with
        // letters.
        captions[2 * k] = "W" + display[k];
        captions[2 * k + 1] = "B" + display[k];
    }
    return captions;
}

PieceDisplayChoice ChooseTextPieces() { return {LetterPieceDisplay(), false, true, 0}; }

PieceDisplayChoice ChooseFigurinePieces(bool figuresCurrentlyChecked) {
    if (figuresCurrentlyChecked) return ChooseTextPieces();
    return {FigurinePieceDisplay(), true, false, 1};
}

PieceDisplayChoice ChooseStartPieces(int figurineMode) {
    // False makes the toggle pick figurines; true would turn a stored 1 into letters.
    return figurineMode == 1 ? ChooseFigurinePieces(false) : ChooseTextPieces();
}

}  // namespace core
