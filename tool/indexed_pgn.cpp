#include "tool/indexed_pgn.h"

#include <cstdio>

bool IndexPgnForTool(const std::string& path, IndexedPgn& out) {
    std::string error;
    if (!out.tempDir.Create(error)) {
        std::fprintf(stderr, "annotrix-tool: %s\n", error.c_str());
        return false;
    }
    out.indexed =
        pgn::IndexPgnFile(path, out.pgnFile, out.tempDir.FilePath("ch-pgn.tmp"), out.index);
    if (!out.indexed.ok) {
        std::fprintf(stderr, "annotrix-tool: %s\n", out.indexed.message.c_str());
        return false;
    }
    return true;
}

bool ParseGameNumber(const std::string& text, std::int64_t& number) {
    if (text.empty() || text.size() > 18) return false;
    number = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        number = number * 10 + (ch - '0');
    }
    return number >= 1;
}
