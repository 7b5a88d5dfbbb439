#include "pgn/game_index.h"

#include <algorithm>
#include <limits>

#include "pgn/game_split.h"
#include "pgn/index_scan.h"
#include "pgn/piece_scan.h"
#include "platform/little_endian.h"

namespace pgn {

namespace {

using platform::GetLittleEndian;
using platform::PutLittleEndian;

// Collects encoded records and writes them to the index file in large pieces.
class IndexWriter {
public:
    explicit IndexWriter(platform::RecordFile& index) : index_(index) {
        pending_.reserve(kBatch * kGameIndexRecordSize);
    }
    bool Append(const GameIndexRecord& record) {
        pending_.resize(pending_.size() + kGameIndexRecordSize);
        EncodeGameIndexRecord(record, std::span<std::uint8_t, kGameIndexRecordSize>(
                                          pending_.data() + pending_.size() - kGameIndexRecordSize,
                                          kGameIndexRecordSize));
        if (pending_.size() >= kBatch * kGameIndexRecordSize) return Flush();
        return true;
    }
    // Drops every record and starts again at record 1.
    bool Restart() {
        pending_.clear();
        nextRecord_ = 1;
        return index_.Truncate(0);
    }
    bool Flush() {
        if (pending_.empty()) return true;
        if (!index_.WriteRange(nextRecord_, pending_)) return false;
        nextRecord_ += static_cast<std::int64_t>(pending_.size() / kGameIndexRecordSize);
        pending_.clear();
        return true;
    }

private:
    static constexpr std::size_t kBatch = 4096;
    platform::RecordFile& index_;
    std::vector<std::uint8_t> pending_;
    // Record numbers start at 1; after a batch of 4096 the next write goes to record 4097.
    std::int64_t nextRecord_ = 1;
};

}  // namespace

// Layout: game number at offset 0 (4 bytes), first byte at 4 (8 bytes), line count at 12 (4
// bytes). DecodeGameIndexRecord must use the same offsets.
void EncodeGameIndexRecord(const GameIndexRecord& record,
                           std::span<std::uint8_t, kGameIndexRecordSize> out) {
    PutLittleEndian(out.data(), static_cast<std::uint32_t>(record.GameNumber), 4);
    PutLittleEndian(out.data() + 4, static_cast<std::uint64_t>(record.FirstByte), 8);
    PutLittleEndian(out.data() + 12, static_cast<std::uint32_t>(record.LineCount), 4);
}

GameIndexRecord DecodeGameIndexRecord(std::span<const std::uint8_t, kGameIndexRecordSize> in) {
    GameIndexRecord record;
    record.GameNumber = static_cast<std::int32_t>(GetLittleEndian(in.data(), 4));
    record.FirstByte = static_cast<std::int64_t>(GetLittleEndian(in.data() + 4, 8));
    record.LineCount = static_cast<std::int32_t>(GetLittleEndian(in.data() + 12, 4));
    return record;
}

platform::Result<GameIndexRecord> ReadGameIndexRecord(const platform::RecordFile& index,
                                                      std::int64_t number) {
    std::uint8_t bytes[kGameIndexRecordSize];
    if (!index.Read(number, bytes)) return platform::Failure{index.LastError()};
    return DecodeGameIndexRecord(bytes);
}

IndexResult IndexPgnFile(const std::string& pgnPath, platform::ByteFile& pgnFile,
                         const std::string& indexPath, platform::RecordFile& index,
                         const IndexOptions& options) {
    IndexResult result;
    result.lineEnding = options.previousLineEnding;
    if (!index.Open(indexPath, kGameIndexRecordSize, true)) {
        result.message = index.LastError();
        return result;
    }
    if (!pgnFile.Open(pgnPath) || !pgnFile.Stamp(result.stamp)) {
        result.message = pgnFile.LastError();
        return result;
    }

    IndexWriter writer(index);
    GameSplitter splitter;
    GameIndexRecord& game = result.currentGameRecord;
    game = GameIndexRecord{0, 1, 0};

    using Clock = std::chrono::steady_clock;
    Clock::time_point lastReport = Clock::now();
    std::int64_t gamesWritten = 0;
    auto fail = [&](const std::string& message) {
        result.message = message;
        result.gameCount = 0;
        index.Truncate(0);
        return result;
    };
    // Writes a game the splitter has completed.
    auto append = [&](const SplitGame& done, std::string& error) -> bool {
        if (done.number > std::numeric_limits<std::int32_t>::max()) {
            error = pgnPath + ": too many games to index";
            return false;
        }
        if (done.lineCount > std::numeric_limits<std::int32_t>::max()) {
            error = pgnPath + ": game " + std::to_string(done.number) + " has too many lines to index";
            return false;
        }
        game = GameIndexRecord{static_cast<std::int32_t>(done.number), done.firstByte,
                               static_cast<std::int32_t>(done.lineCount)};
        if (!writer.Append(game)) {
            error = index.LastError();
            return false;
        }
        gamesWritten = done.number;
        return true;
    };

    // Progress now and then: of `total` bytes, `done` read.
    auto report = [&](std::int64_t done, std::int64_t total) {
        Clock::time_point now = Clock::now();
        if (now - lastReport < options.progressInterval) return true;
        lastReport = now;
        return options.progress(IndexProgress{gamesWritten, done, total});
    };
    const ScanInstructions instructions = !options.widestInstructions ? ScanInstructions::Portable
                                          : options.upTo32Bytes       ? ScanInstructions::Wide
                                                                      : ScanInstructions::Widest;
    auto scanWhole = [&] {
        IndexScanCalls calls;
        calls.gameDone = append;
        const std::int64_t totalBytes = pgnFile.Size();
        if (options.progress) {
            calls.bytesRead = [&](std::int64_t bytesRead) { return report(bytesRead, totalBytes); };
        }
        return ScanFileIntoGames(pgnFile, options.bufferSize, splitter, calls, instructions);
    };
    IndexScanResult scan;
    if (pgnFile.BestReadInPieces(options.pieceSize)) {
        // A compressed file is decoded once, a plain one read on several threads, its pieces
        // scanned as they come; progress counts the file's own bytes, as the length of a
        // compressed file's text is not known before.
        std::function<bool(std::int64_t, std::int64_t)> progress;
        if (options.progress) progress = report;
        PieceScanResult pieces = ScanTextPiecesIntoGames(pgnFile, options.bufferSize, options.pieceSize,
                                                         splitter, append, progress, instructions);
        if (pieces.gaveUp) {
            // Scanned as a whole instead, from the start (a compressed file's layout is known
            // now).
            if (!writer.Restart()) return fail(index.LastError());
            splitter = GameSplitter{};
            gamesWritten = 0;
            scan = scanWhole();
        } else {
            scan = std::move(pieces.scan);
        }
    } else {
        scan = scanWhole();
    }
    if (!scan.ok) return fail(scan.error);
    result.stopped = scan.stopped;
    // The file's own line end is the first one found, however far into the file.
    if (scan.firstLineEnd != kLineEndingNone) result.lineEnding = scan.firstLineEnd;

    // The last game need not be followed by a blank line. A stopped indexing drops the game
    // it was in the middle of.
    std::string error;
    if (!result.stopped && splitter.Finish() && !append(splitter.Completed(), error)) return fail(error);
    if (!writer.Flush()) return fail(index.LastError());
    if (result.stopped) {
        index.Truncate(gamesWritten);
        result.message = "Indexing stopped after " + std::to_string(gamesWritten) +
                         (gamesWritten == 1 ? " game" : " games");
    }
    result.gameCount = gamesWritten;
    result.ok = true;
    if (const std::string damage = pgnFile.Damage(); !damage.empty()) {
        // The text ends where the damage begins: the last game indexed is the one cut short.
        result.notice = damage + "; reading stopped in game " + std::to_string(gamesWritten);
        if (gamesWritten > 1) result.notice += ", the games before it can be read";
    } else {
        result.notice = pgnFile.Notice();
    }
    return result;
}

std::int64_t GameSpanBytes(const platform::ByteFile& pgnFile, const platform::RecordFile& index,
                           const GameIndexRecord& record) {
    const std::int64_t first = record.FirstByte == 0 ? 1 : record.FirstByte;
    std::int64_t end = pgnFile.Size() + 1;
    if (record.GameNumber < index.RecordCount()) {
        const platform::Result<GameIndexRecord> next =
            ReadGameIndexRecord(index, record.GameNumber + 1);
        if (!next) return 0;
        end = next.value.FirstByte;
    }
    return end > first ? end - first : 0;
}

platform::Result<std::vector<std::string>> ReadGameLines(const platform::ByteFile& pgnFile,
                                                        const GameIndexRecord& record,
                                                        std::vector<PgnLineEnding>* endings,
                                                        std::size_t maxBytes, bool* cut,
                                                        std::int64_t spanBytes) {
    std::vector<std::string> lines;
    if (endings) endings->clear();
    if (cut) *cut = false;
    std::size_t budget = maxBytes;
    auto changed = [&] {
        return platform::Failure{pgnFile.Path() +
                                 ": the file has changed since it was indexed (game " +
                                 std::to_string(record.GameNumber) +
                                 " is no longer where it was)"};
    };
    std::int64_t firstByte = record.FirstByte == 0 ? 1 : record.FirstByte;
    if (firstByte < 1 || record.LineCount < 1) return changed();
    // The game's own bytes, and one more: a CR that ends its span is told from a CR LF by the
    // byte after it. Without a span, small games are the rule and a modest buffer fits most.
    constexpr std::int64_t kUnknownSpanBuffer = 64 * 1024;
    // A span with a long gap after the game is read in pieces, not held whole.
    const std::int64_t buffer =
        spanBytes > 0 ? std::min<std::int64_t>(spanBytes + 1, PgnLineReader::kDefaultBufferSize)
                      : kUnknownSpanBuffer;
    PgnLineReader reader(pgnFile, firstByte, static_cast<std::size_t>(buffer));
    if (firstByte > reader.EndByte()) return changed();
    PgnLine line{};
    for (std::int32_t i = 0; i < record.LineCount; ++i) {
        if (i > 0 && line.last) return changed();
        if (!reader.ReadPgnLine(line)) return platform::Failure{reader.Error()};
        // The indexer starts a game only on a non-blank line.
        if (i == 0 && IsBlankLine(line.text)) return changed();
        if (maxBytes > 0 && line.text.size() > budget) {
            // The first part only: up to the last blank within what is left of the budget.
            std::string_view part = line.text.substr(0, budget);
            if (const std::size_t blank = part.find_last_of(' '); blank != std::string_view::npos) {
                part = part.substr(0, blank);
            }
            lines.emplace_back(part);
            if (endings) endings->push_back(kLineEndingNone);
            if (cut) *cut = true;
            return lines;
        }
        if (maxBytes > 0) budget -= std::min(budget, line.text.size() + 1);
        lines.emplace_back(line.text);
        if (endings) endings->push_back(line.last ? kLineEndingNone : line.ending);
    }
    return lines;
}

platform::Status CheckUnchangedSinceIndexed(const platform::ByteFile& pgnFile,
                                            const platform::FileStamp& indexed) {
    platform::FileStamp now;
    if (!pgnFile.Stamp(now)) return platform::Failure{pgnFile.LastError()};
    if (now == indexed) return {};
    return platform::Failure{pgnFile.Path() + ": the file has changed since it was indexed"};
}

}  // namespace pgn
