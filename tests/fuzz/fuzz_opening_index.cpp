// The opening explorer's index file read back after damage its checksum does not catch: the
// input changes bytes of a good index of a small file (pairs of a place and a byte) and the
// checksum is made to match again. Opening it and querying positions must end in an answer or
// a message, never a crash, a read outside the file or a hang.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "export/opening_index.h"
#include "export/opening_index_build.h"
#include "fuzz_support.h"
#include "pgn/fen.h"
#include "pgn/game_index.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/staged_file.h"
#include "platform/temp_dir.h"
#include "position/position_key.h"

namespace {

constexpr const char* kGames =
    "[Event \"A\"]\n[Date \"2001.01.01\"]\n[Result \"1-0\"]\n[WhiteElo \"2500\"]\n\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n"
    "[Event \"B\"]\n[Date \"1999.??.??\"]\n[Result \"0-1\"]\n[BlackElo \"2400\"]\n\n"
    "1. Nf3 Nc6 2. e4 e5 3. Bc4 Bc5 0-1\n\n"
    "[Event \"C\"]\n[Result \"1/2-1/2\"]\n\n1. d4 d5 2. c4 e6 3. Nc3 Nf6 1/2-1/2\n\n"
    "[Event \"D\"]\n[Result \"*\"]\n\n1. e4 c5 2. Nf3 d6 3. d4 cxd4 *\n";

std::string ReadFile(const std::string& path) {
    platform::ByteFile file;
    FUZZ_CHECK(file.Open(path));
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    FUZZ_CHECK(file.ReadAt(0, bytes.data(), bytes.size()) == file.Size());
    return bytes;
}

// A small indexed PGN file and the good index of it, made once.
struct Fixture {
    platform::TempDir dir;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    std::string good;
    std::string indexPath;
    std::vector<position::PositionKey> keys;

    Fixture() {
        std::string error;
        FUZZ_CHECK(dir.Create(error));
        const std::string pgn = dir.FilePath("games.pgn");
        fuzz::WriteFile(pgn, kGames);
        FUZZ_CHECK(pgn::IndexPgnFile(pgn, pgnFile, dir.FilePath("games.idx"), index).ok);
        platform::FileStamp stamp;
        FUZZ_CHECK(pgnFile.Stamp(stamp));
        indexPath = dir.FilePath("explorer.idx");
        platform::StagedFile out;
        FUZZ_CHECK(out.Open(indexPath));
        exporting::OpeningBuildOptions options;
        options.threads = 1;
        FUZZ_CHECK(exporting::BuildOpeningIndex(pgnFile, index, stamp, out, options).ok);
        FUZZ_CHECK(out.Commit());
        good = ReadFile(indexPath);
        for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                                "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2",
                                "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
                                "4k3/8/8/8/8/8/8/4K3 w - - 0 1"})
            keys.push_back(position::KeyOfPosition(pgn::ReadStartFen(fen).position));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    std::string bad = fixture.good;
    const std::size_t header = exporting::kOpeningHeaderSize;
    const std::size_t body = bad.size() - header;
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const std::size_t at = (data[i] | (static_cast<std::size_t>(data[i + 1]) << 8)) % body;
        bad[header + at] = static_cast<char>(data[i + 2]);
    }
    exporting::OpeningChecksum sum;
    sum.Add(reinterpret_cast<const std::uint8_t*>(bad.data()) + header, body);
    const std::uint64_t value = sum.Value();
    for (int i = 0; i < 8; ++i) bad[120 + i] = static_cast<char>(value >> (8 * i));
    fuzz::WriteFile(fixture.indexPath, bad);

    exporting::OpeningIndex index;
    if (!index.Open(fixture.indexPath, fixture.pgnFile, fixture.index).ok) return 0;
    for (const position::PositionKey& key : fixture.keys) {
        for (int filtered = 0; filtered < 2; ++filtered) {
            exporting::GameFilter filter;
            if (filtered) filter = [](std::int64_t game) { return game % 2 == 1; };
            auto answer = index.Query(key, 1, 2, filter);
            if (!answer.ok) {
                FUZZ_CHECK(!answer.message.empty());
                continue;
            }
            FUZZ_CHECK(static_cast<std::int64_t>(answer.value.games.size()) <= 2);
            FUZZ_CHECK(answer.value.gameCount <= index.GameCount());
        }
    }
    return 0;
}
