#pragma once
// The current position as plain text for export and publishing: letters for a chess diagram
// font, or a board drawn with ordinary characters. Only the squares are rendered; side to
// move, castling, en passant and the counters never appear. Lines end in CR LF.
#include <string>

#include "position/position_record.h"

namespace exporting {

// Form codes of DiagramText.
constexpr int kDiagramFontForm = 1;  // one letter per square for a diagram font ("Cheq_tt")
constexpr int kTextBoardForm = 2;    // "|WK" cells between "+--+" borders ("Text")

// The position as a diagram in the given form. Form 1 gives ten lines: " -------- ", eight
// rank lines "/...\" from rank 8 down, " ________ ". Any other form gives the text board:
// a border, then per rank its cell line and a border, then an empty line.
// A square renders as a piece only when its letter is one of "PRBNKQ", in its Colour.
std::string DiagramText(const position::PositionRecord& current, int form);

// The diagram-font letter of one square: White k q r b h p, Black l w t n j o, lower case on
// a light square and upper case on a dark one; "=" for an empty light square, "+" for dark.
char DiagramFontLetter(const position::SquareEntry& square, int squareIndex);

// True when square k is light: (k div 8) mod 2 equals (k mod 8) mod 2 (a8 and h1 are light).
constexpr bool IsLightSquare(int squareIndex) {
    return (squareIndex / 8) % 2 == (squareIndex % 8) % 2;
}

}  // namespace exporting
