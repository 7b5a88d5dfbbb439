// annotrix-tool index FILE: indexes a PGN file as the program does and prints one line per
// game, "number<TAB>first byte<TAB>line count", then "games<TAB>N".
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "tool/commands.h"
#include "tool/indexed_pgn.h"

namespace {

// Writes a non-negative number in decimal at `out` (std::to_chars: two digits a step, no
// locale); returns the end of what it wrote.
char* PutNumber(char* out, std::int64_t value) {
    return std::to_chars(out, out + 20, value < 0 ? 0 : value).ptr;
}

// A short write counts as a failure.
bool WriteOut(const char* data, std::size_t size) {
    return std::fwrite(data, 1, size, stdout) == size;
}

}  // namespace

int RunIndexCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs("usage: annotrix-tool index FILE\n", stderr);
        return 2;
    }
    IndexedPgn file;
    if (!IndexPgnForTool(args[0], file)) return 1;
    const pgn::IndexResult& result = file.indexed;
    const platform::RecordFile& index = file.index;

    // Games per pass. Index records and output text are held for one pass at a time, so memory
    // does not grow with the file.
    constexpr std::int64_t kChunk = 8192;
    std::vector<std::uint8_t> bytes;
    // Three numbers of at most 20 digits, two tabs and a line end per game.
    std::vector<char> text(static_cast<std::size_t>(kChunk) * 64);
    // Record numbers start at 1. With 10000 games the passes start at 1 and 8193, and the second
    // reads 10000 - 8193 + 1 = 1808 records.
    for (std::int64_t first = 1; first <= result.gameCount; first += kChunk) {
        std::int64_t n = std::min(kChunk, result.gameCount - first + 1);
        bytes.resize(static_cast<std::size_t>(n) * pgn::kGameIndexRecordSize);
        if (!index.ReadRange(first, n, bytes)) {
            std::fprintf(stderr, "annotrix-tool: %s\n", index.LastError().c_str());
            return 1;
        }
        // Each pass refills the buffer from its start. PutNumber checks no bounds, so a new column
        // must still fit the 64 bytes allowed per game.
        char* out = text.data();
        for (std::int64_t i = 0; i < n; ++i) {
            pgn::GameIndexRecord r = pgn::DecodeGameIndexRecord(
                std::span<const std::uint8_t, pgn::kGameIndexRecordSize>(
                    bytes.data() + i * pgn::kGameIndexRecordSize, pgn::kGameIndexRecordSize));
            out = PutNumber(out, r.GameNumber);
            *out++ = '\t';
            out = PutNumber(out, r.FirstByte);
            *out++ = '\t';
            out = PutNumber(out, r.LineCount);
            *out++ = '\n';
        }
        if (!WriteOut(text.data(), static_cast<std::size_t>(out - text.data()))) {
            std::perror("annotrix-tool: writing the index");
            return 1;
        }
    }
    // This line comes only after every pass has succeeded, so output without it is incomplete. For
    // a file with no games it is the whole output.
    char* out = text.data();
    static const char kGames[] = "games\t";
    // Six characters: the word and its tab, without the terminating zero.
    out = std::copy(kGames, kGames + 6, out);
    out = PutNumber(out, result.gameCount);
    *out++ = '\n';
    // The flush matters because fwrite may only fill the stdio buffer; a full disk can first show
    // here.
    if (!WriteOut(text.data(), static_cast<std::size_t>(out - text.data())) ||
        std::fflush(stdout) != 0) {
        std::perror("annotrix-tool: writing the index");
        return 1;
    }
    return 0;
}
