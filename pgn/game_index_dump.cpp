// The Diagnostics dump of the game index as text.
#include <cstdio>
#include <sstream>

#include "pgn/game_index.h"
#include "platform/append_file.h"

namespace pgn {

namespace {

void AppendDumpNumber(std::string& out, std::int64_t value) {
    out += value < 0 ? '-' : ' ';
    // The subtraction is done in unsigned arithmetic, where wrapping is defined, because negating
    // the smallest 64-bit value as a signed number would overflow. For -5 the cast gives 2^64 - 5,
    // and 0 minus that wraps round to 5.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    out += std::to_string(magnitude);
    out += ' ';
}

}  // namespace

// A record holding 1, 1 and 12 becomes " 1  1  12 " and CR LF: two blanks separate neighbours, one
// trailing and one in the sign position.
std::string GameIndexDumpLine(const GameIndexRecord& record) {
    std::string line;
    AppendDumpNumber(line, record.GameNumber);
    AppendDumpNumber(line, record.FirstByte);
    AppendDumpNumber(line, record.LineCount);
    line += "\r\n";
    return line;
}

std::string DumpGameIndex(const platform::RecordFile& index, const std::string& dumpPath) {
    // The dump replaces whatever an earlier one left: the file is opened and cut to nothing.
    platform::AppendFile out;
    if (!out.Open(dumpPath) || !out.TruncateTo(0)) return dumpPath + ": " + out.LastError();
    std::string failure;
    const std::int64_t count = index.RecordCount();
    constexpr std::int64_t kChunk = 4096;
    std::vector<std::uint8_t> bytes;
    std::string text;
    for (std::int64_t first = 1; first <= count && failure.empty(); first += kChunk) {
        std::int64_t n = std::min(kChunk, count - first + 1);
        bytes.resize(static_cast<std::size_t>(n) * kGameIndexRecordSize);
        if (!index.ReadRange(first, n, bytes)) {
            failure = index.LastError();
            break;
        }
        text.clear();
        for (std::int64_t i = 0; i < n; ++i) {
            text += GameIndexDumpLine(DecodeGameIndexRecord(
                std::span<const std::uint8_t, kGameIndexRecordSize>(
                    bytes.data() + i * kGameIndexRecordSize, kGameIndexRecordSize)));
        }
        if (!out.Append(text)) failure = dumpPath + ": " + out.LastError();
    }
    if (!out.Close() && failure.empty()) failure = dumpPath + ": " + out.LastError();
    return failure;
}

std::string GameIndexTable(std::string_view dump) {
    // Right-aligned under their headings; the widths hold any number of games and any
    // file size up to many terabytes, so the columns line up for every index.
    char row[64];
    std::snprintf(row, sizeof row, "%10s %16s %10s\r\n", "Game", "First byte", "Lines");
    std::string table = row;
    std::istringstream lines{std::string(dump)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long long game = 0, firstByte = 0, lineCount = 0;
        if (!(fields >> game >> firstByte >> lineCount)) continue;
        std::snprintf(row, sizeof row, "%10lld %16lld %10lld\r\n", game, firstByte, lineCount);
        table += row;
    }
    return table;
}

}  // namespace pgn
