#include "forms/text_wrap.h"

#include <algorithm>

namespace forms {

namespace {

bool IsBlank(std::string_view text, std::size_t pos) { return text[pos] == ' '; }

}  // namespace

int CellLength(std::string_view text, std::size_t pos, TextEncoding encoding) {
    return static_cast<int>(UnitLength(text, pos, encoding));
}

int LineBreakLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    if (text[pos] == '\r') return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    return text[pos] == '\n' ? 1 : 0;
}

int CellCount(std::string_view text, TextEncoding encoding, std::size_t from, std::size_t to) {
    int cells = 0;
    for (std::size_t p = from; p < to; p += CellLength(text, p, encoding)) {
        cells += UnitColumns(text, p, encoding);
    }
    return cells;
}

std::vector<TextRow> LayoutText(std::string_view text, TextEncoding encoding, int width, bool wrap) {
    width = std::max(width, 1);
    std::vector<TextRow> rows;
    std::size_t lineStart = 0;
    while (true) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < text.size() && LineBreakLength(text, lineEnd) == 0) ++lineEnd;

        std::size_t rowStart = lineStart;
        while (wrap) {
            // Walk to the first cell that no longer fits, noting the last blank on the way.
            std::size_t p = rowStart;
            std::size_t afterBlank = 0;  // position after the last blank that fits
            int cells = 0;
            while (p < lineEnd && cells < width) {
                // A double-width character that would pass the edge starts the next row
                // (unless it is the row's first: a box one cell wide still shows it, cut).
                const int columns = UnitColumns(text, p, encoding);
                if (cells + columns > width && p > rowStart) break;
                const int n = CellLength(text, p, encoding);
                if (IsBlank(text, p)) afterBlank = p + 1;
                p += n;
                cells += columns;
            }
            if (p >= lineEnd) break;
            std::size_t rowEnd;
            if (IsBlank(text, p)) {
                rowEnd = p;  // the word ends exactly at the edge: blanks hang off the row
                while (rowEnd < lineEnd && IsBlank(text, rowEnd)) ++rowEnd;
            } else if (afterBlank > rowStart) {
                rowEnd = afterBlank;
                while (rowEnd < lineEnd && IsBlank(text, rowEnd)) ++rowEnd;
            } else {
                rowEnd = p;  // one word wider than the box: break it hard
            }
            if (rowEnd >= lineEnd) break;  // only blanks were left: they stay on this row
            rows.push_back({rowStart, rowEnd, true});
            rowStart = rowEnd;
        }
        rows.push_back({rowStart, lineEnd, false});

        const int br = LineBreakLength(text, lineEnd);
        if (br == 0) break;
        lineStart = lineEnd + br;
    }
    return rows;
}

RowCol CaretRowCol(std::string_view text, TextEncoding encoding, const std::vector<TextRow>& rows,
                   std::size_t pos) {
    if (rows.empty()) return {};
    // The last row starting at or before pos; a wrapped row's end belongs to the next row.
    auto it = std::upper_bound(rows.begin(), rows.end(), pos,
                               [](std::size_t p, const TextRow& r) { return p < r.start; });
    const int row = it == rows.begin() ? 0 : static_cast<int>(it - rows.begin()) - 1;
    const TextRow& r = rows[row];
    return {row, CellCount(text, encoding, r.start, std::min(std::max(pos, r.start), r.end))};
}

std::size_t CaretPosAt(std::string_view text, TextEncoding encoding, const std::vector<TextRow>& rows,
                       int row, int col) {
    if (rows.empty()) return 0;
    row = std::clamp(row, 0, static_cast<int>(rows.size()) - 1);
    const TextRow& r = rows[row];
    // The caret goes before the character whose cells hold col (either half of a double-width
    // one), after it when col lies past it.
    std::size_t p = r.start;
    std::size_t prev = r.start;
    for (int c = 0; p < r.end;) {
        const int columns = UnitColumns(text, p, encoding);
        if (c + columns > col) break;
        c += columns;
        prev = p;
        p += CellLength(text, p, encoding);
    }
    if (r.softEnd && p >= r.end && r.end > r.start) return prev;
    return std::min(p, r.end);
}

}  // namespace forms
