// The line reader and the game indexer over a file made from the input. The lines and games
// found are checked against a plain reading of the same bytes: the file's own line-end
// convention, a trailing end-of-file mark dropped from the last line, games as blocks of
// non-blank lines (header, one blank line, movetext).
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz_support.h"
#include "pgn/game_index.h"
#include "pgn/line_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/temp_dir.h"

namespace {

struct Line {
    std::string_view text;
    std::int64_t firstByte;  // 1-based
};

std::vector<Line> PlainLines(std::string_view bytes, std::string_view end) {
    std::vector<Line> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = bytes.find(end, start);
        if (at == std::string_view::npos) break;
        lines.push_back({bytes.substr(start, at - start), static_cast<std::int64_t>(start) + 1});
        start = at + end.size();
    }
    std::string_view last = bytes.substr(start);
    if (!last.empty() && last.back() == 26) last.remove_suffix(1);
    lines.push_back({last, static_cast<std::int64_t>(start) + 1});
    return lines;
}

std::vector<pgn::GameIndexRecord> PlainGames(const std::vector<Line>& lines) {
    std::vector<pgn::GameIndexRecord> games;
    pgn::GameIndexRecord game;
    int state = 0;  // between games, header, movetext
    for (const Line& line : lines) {
        bool blank = line.text.find_first_not_of(' ') == std::string_view::npos;
        if (state == 0) {
            if (blank) continue;
            game = {static_cast<std::int32_t>(games.size() + 1), line.firstByte, 1};
            state = 1;
        } else if (state == 2 && blank) {
            games.push_back(game);
            state = 0;
        } else {
            ++game.LineCount;
            if (blank) state = 2;
        }
    }
    if (state != 0) games.push_back(game);
    return games;
}

const platform::TempDir& Scratch() {
    static platform::TempDir dir = [] {
        platform::TempDir d;
        std::string error;
        if (!d.Create(error)) {
            std::fprintf(stderr, "no scratch directory: %s\n", error.c_str());
            std::abort();
        }
        return d;
    }();
    return dir;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FUZZ_CHECK(fd >= 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        FUZZ_CHECK(n > 0);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::string pgnPath = Scratch().FilePath("input.pgn");
    const std::string indexPath = Scratch().FilePath("input.idx");
    WriteFile(pgnPath, bytes);

    // Tiny buffers make every line cross buffer fills; the default one takes the fast path.
    const std::size_t bufferSizes[] = {pgn::PgnLineReader::kDefaultBufferSize, 2, 3 + size % 61, 64, 200};
    const std::size_t bufferSize = bufferSizes[(size / 7) % 5];

    pgn::IndexOptions options;
    options.bufferSize = bufferSize;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexResult r = pgn::IndexPgnFile(pgnPath, pgnFile, indexPath, index, options);
    FUZZ_CHECK(r.ok);

    const pgn::PgnLineEnding ending =
        pgn::DetectLineEnding(bytes.substr(0, pgn::kLineEndingProbeBytes), pgn::kLineEndingNone);
    FUZZ_CHECK(r.lineEnding == ending);
    const std::vector<Line> plain = PlainLines(bytes, pgn::LineEndText(ending));

    // Every line, where it stands, and the last line once more after the end.
    pgn::PgnLineReader reader(pgnFile, ending, 1, bufferSize);
    pgn::PgnLine line{};
    for (std::size_t i = 0; i < plain.size(); ++i) {
        FUZZ_CHECK(reader.ReadPgnLine(line));
        FUZZ_CHECK(line.text == plain[i].text);
        FUZZ_CHECK(line.firstByte == plain[i].firstByte);
        FUZZ_CHECK(line.last == (i + 1 == plain.size()));
    }
    FUZZ_CHECK(reader.ReadPgnLine(line));
    FUZZ_CHECK(line.last && line.text.empty());

    // The games indexed, and each game's lines read back through its record.
    const std::vector<pgn::GameIndexRecord> games = PlainGames(plain);
    FUZZ_CHECK(r.gameCount == static_cast<std::int64_t>(games.size()));
    std::size_t firstLine = 0;
    std::vector<std::string> lines;
    std::string error;
    for (const pgn::GameIndexRecord& expected : games) {
        pgn::GameIndexRecord record;
        FUZZ_CHECK(pgn::ReadGameIndexRecord(index, expected.GameNumber, record, error));
        FUZZ_CHECK(record == expected);
        FUZZ_CHECK(pgn::ReadGameLines(pgnFile, ending, record, lines, error));
        FUZZ_CHECK(lines.size() == static_cast<std::size_t>(record.LineCount));
        while (plain[firstLine].firstByte != record.FirstByte) ++firstLine;
        for (std::size_t k = 0; k < lines.size(); ++k) FUZZ_CHECK(lines[k] == plain[firstLine + k].text);
    }
    // A record that points past the file's games is refused, not read as other text.
    pgn::GameIndexRecord beyond{1, static_cast<std::int64_t>(size) + 2, 1};
    FUZZ_CHECK(!pgn::ReadGameLines(pgnFile, ending, beyond, lines, error));
    return 0;
}
