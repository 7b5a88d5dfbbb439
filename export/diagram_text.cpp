/*
 * Walks the 64 squares once in index order, from a8 at index 0 to h1 at index 63, and closes a
 * line after each index whose remainder by 8 is 7. DiagramText chooses between the two forms; the
 * font form gets its letters from DiagramFontLetter, the board form its cells from
 * AppendBoardCell.
 */
#include "export/diagram_text.h"

namespace exporting {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kFontTop = " -------- ";
constexpr const char* kFontBottom = " ________ ";
constexpr const char* kBoardBorder = "+--+--+--+--+--+--+--+--+";

// The diagram font's letters in the order White, Black; the light-square form is the lower
// case letter, the dark-square form its upper case.
char FontLetterOf(char piece, bool white) {
    // Zero stands for "no piece here"; DiagramFontLetter must test for it before changing case, as
    // that arithmetic holds only for 'a' to 'z'.
    switch (piece) {
        case 'K': return white ? 'k' : 'l';
        case 'Q': return white ? 'q' : 'w';
        case 'R': return white ? 'r' : 't';
        case 'B': return white ? 'b' : 'n';
        case 'N': return white ? 'h' : 'j';
        case 'P': return white ? 'p' : 'o';
        default: return 0;
    }
}

void AppendBoardCell(std::string& out, const position::SquareEntry& square) {
    out += '|';
    if (position::IsPieceLetter(square.Piece)) {
        out += position::SideLetter(square.Colour);
        out += square.Piece;
    } else {
        // Two blanks keep an empty cell as wide as a piece cell, so the columns stay under the
        // border.
        out += "  ";
    }
}

}  // namespace

char DiagramFontLetter(const position::SquareEntry& square, int squareIndex) {
    const bool light = IsLightSquare(squareIndex);
    char letter = FontLetterOf(square.Piece, square.Colour == position::Side::White);
    if (letter == 0) return light ? '=' : '+';
    // A white king on index 60 (e1): 60 / 8 = 7 is odd and 60 % 8 = 4 is even, so the square is
    // dark and 'k' becomes 'K'.
    return light ? letter : static_cast<char>(letter - 'a' + 'A');
}

std::string DiagramText(const position::PositionRecord& current, int form) {
    std::string out;
    if (form == kDiagramFontForm) {
        out.reserve(10 * 12);
        out += kFontTop;
        out += kLineEnd;
        for (int k = 0; k < 64; ++k) {
            if (k % 8 == 0) out += '/';
            out += DiagramFontLetter(current.Squares[k], k);
            if (k % 8 == 7) {
                out += '\\';
                out += kLineEnd;
            }
        }
        out += kFontBottom;
        out += kLineEnd;
        return out;
    }
    // Seventeen lines of 25 characters plus CR LF and the empty line make 461 bytes, within the
    // 486 reserved.
    out.reserve(18 * 27);
    out += kBoardBorder;
    out += kLineEnd;
    for (int k = 0; k < 64; ++k) {
        AppendBoardCell(out, current.Squares[k]);
        if (k % 8 == 7) {
            out += '|';
            out += kLineEnd;
            out += kBoardBorder;
            out += kLineEnd;
        }
    }
    out += kLineEnd;  // the empty bottom line
    return out;
}

}  // namespace exporting
