#pragma once
// Screen layout of a text box's bytes: which bytes go on which screen row.
// A display unit of the text in its encoding (the split of display_text.h) takes one cell, or
// two for a double-width character, which never parts across rows. Lines end at CR LF (also a
// lone CR or LF); when wrapping is on, a line longer than the box breaks after the last blank
// that fits, and a word longer than the box breaks hard.
#include <cstddef>
#include <string_view>
#include <vector>

#include "forms/display_text.h"

namespace forms {

// Bytes of the display unit starting at pos (0 at the end of the text).
int CellLength(std::string_view text, std::size_t pos, TextEncoding encoding);

// Bytes of the line break starting at pos: 2 for CR LF, 1 for a lone CR or LF, else 0.
int LineBreakLength(std::string_view text, std::size_t pos);

// One screen row: the bytes [start, end). softEnd: the row ends because the line wrapped and
// the next row continues at end; otherwise a line break or the end of the text follows.
struct TextRow {
    std::size_t start = 0;
    std::size_t end = 0;
    bool softEnd = false;
    bool operator==(const TextRow&) const = default;
};

// Rows of text for a box width cells wide. Without wrap there is one row per line.
// Blanks where a line wraps stay at the end of their row (they may pass the right edge).
std::vector<TextRow> LayoutText(std::string_view text, TextEncoding encoding, int width, bool wrap);

struct RowCol {
    int row = 0;
    int col = 0;
    bool operator==(const RowCol&) const = default;
};

// Row and cell column where the caret at byte pos is shown.
RowCol CaretRowCol(std::string_view text, TextEncoding encoding, const std::vector<TextRow>& rows,
                   std::size_t pos);

// Caret position nearest to column col of row (clamped to the row; on a wrapped row the
// position before its last cell, so that the caret stays on that row).
std::size_t CaretPosAt(std::string_view text, TextEncoding encoding, const std::vector<TextRow>& rows,
                       int row, int col);

// Number of cells (columns) between two byte positions of one row.
int CellCount(std::string_view text, TextEncoding encoding, std::size_t from, std::size_t to);

}  // namespace forms
