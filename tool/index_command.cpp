// annotrix-tool index FILE: indexes a PGN file as the program does and prints one line per
// game, "number<TAB>first byte<TAB>line count", then "games<TAB>N".
#include <cstdio>
#include <string>
#include <vector>

#include "pgn/game_index.h"
#include "platform/temp_dir.h"
#include "tool/commands.h"

namespace {

// Appends a number in decimal.
void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    int n = 0;
    std::uint64_t v = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                : static_cast<std::uint64_t>(value);
    if (value < 0) out += '-';
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) out += digits[--n];
}

bool WriteOut(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

}  // namespace

int RunIndexCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs("usage: annotrix-tool index FILE\n", stderr);
        return 2;
    }
    platform::TempDir tempDir;
    std::string error;
    if (!tempDir.Create(error)) {
        std::fprintf(stderr, "annotrix-tool: %s\n", error.c_str());
        return 1;
    }
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexResult result =
        pgn::IndexPgnFile(args[0], pgnFile, tempDir.FilePath("ch-pgn.tmp"), index);
    if (!result.ok) {
        std::fprintf(stderr, "annotrix-tool: %s\n", result.message.c_str());
        return 1;
    }

    constexpr std::int64_t kChunk = 8192;
    std::vector<std::uint8_t> bytes;
    std::string text;
    for (std::int64_t first = 1; first <= result.gameCount; first += kChunk) {
        std::int64_t n = std::min(kChunk, result.gameCount - first + 1);
        bytes.resize(static_cast<std::size_t>(n) * pgn::kGameIndexRecordSize);
        if (!index.ReadRange(first, n, bytes)) {
            std::fprintf(stderr, "annotrix-tool: %s\n", index.LastError().c_str());
            return 1;
        }
        text.clear();
        for (std::int64_t i = 0; i < n; ++i) {
            pgn::GameIndexRecord r = pgn::DecodeGameIndexRecord(
                std::span<const std::uint8_t, pgn::kGameIndexRecordSize>(
                    bytes.data() + i * pgn::kGameIndexRecordSize, pgn::kGameIndexRecordSize));
            AppendNumber(text, r.GameNumber);
            text += '\t';
            AppendNumber(text, r.FirstByte);
            text += '\t';
            AppendNumber(text, r.LineCount);
            text += '\n';
        }
        if (!WriteOut(text)) {
            std::perror("annotrix-tool: writing the index");
            return 1;
        }
    }
    text = "games\t";
    AppendNumber(text, result.gameCount);
    text += '\n';
    if (!WriteOut(text) || std::fflush(stdout) != 0) {
        std::perror("annotrix-tool: writing the index");
        return 1;
    }
    return 0;
}
