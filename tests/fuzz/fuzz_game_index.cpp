// The line reader and the game indexer over a file made from the input. The lines and games
// found are checked against a plain reading of the same bytes (tests/pgn/reference_split.h):
// every line end as it comes, a trailing end-of-file mark dropped from the last line, games
// as tag lines, blank lines and escape lines delimit them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pgn/game_index.h"
#include "pgn/line_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/temp_dir.h"
#include "tests/pgn/reference_split.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::string pgnPath = Scratch().FilePath("input.pgn");
    const std::string indexPath = Scratch().FilePath("input.idx");
    fuzz::WriteFile(pgnPath, bytes);

    // Tiny buffers make every line cross buffer fills; the default one takes the fast path.
    const std::size_t bufferSizes[] = {pgn::PgnLineReader::kDefaultBufferSize, 2, 3 + size % 61, 64, 200};
    const std::size_t bufferSize = bufferSizes[(size / 7) % 5];

    pgn::IndexOptions options;
    options.bufferSize = bufferSize;
    options.widestInstructions = size % 2 == 0;  // both scans, on alternate inputs
    options.upTo32Bytes = size % 4 == 2;         // and half the wide ones with 32-byte compares
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexResult r = pgn::IndexPgnFile(pgnPath, pgnFile, indexPath, index, options);
    FUZZ_CHECK(r.ok);

    FUZZ_CHECK(static_cast<int>(r.lineEnding) == reference::FirstLineEnd(bytes));
    const std::vector<reference::Line> plain = reference::Lines(bytes);

    // Every line, where it stands, and the last line once more after the end.
    pgn::PgnLineReader reader(pgnFile, 1, bufferSize);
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
    const std::vector<reference::Game> games = reference::Games(plain);
    FUZZ_CHECK(r.gameCount == static_cast<std::int64_t>(games.size()));
    std::vector<std::string> lines;
    std::string error;
    for (std::size_t g = 0; g < games.size(); ++g) {
        pgn::GameIndexRecord record;
        FUZZ_CHECK(pgn::ReadGameIndexRecord(index, static_cast<std::int64_t>(g + 1), record, error));
        FUZZ_CHECK(record.GameNumber == static_cast<std::int32_t>(g + 1));
        FUZZ_CHECK(record.FirstByte == games[g].firstByte);
        FUZZ_CHECK(record.LineCount == games[g].lineCount);
        FUZZ_CHECK(pgn::ReadGameLines(pgnFile, record, lines, error));
        FUZZ_CHECK(lines == games[g].lines);
    }
    // A record that points past the file's games is refused, not read as other text.
    pgn::GameIndexRecord beyond{1, static_cast<std::int64_t>(size) + 2, 1};
    FUZZ_CHECK(!pgn::ReadGameLines(pgnFile, beyond, lines, error));
    return 0;
}
