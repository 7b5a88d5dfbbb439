/*
 * Writes the index file front to back in one pass: facts, blocks, directory, move list, and last
 * the header into the space Begin reserved. Begin comes first, then AddFacts in rising game order,
 * then AddTuple, then Finish. Tuples must arrive sorted by key and check, with a position's moves
 * grouped and a move's games rising, because they are folded on the fly into moves, positions and
 * blocks. Everything after the header passes through Emit, which keeps the checksum and the file
 * offset in step with the bytes.
 */
#include "export/opening_index_write.h"

#include <algorithm>
#include <bit>

#include "export/opening_codes.h"
#include "platform/byte_file.h"

namespace exporting {
namespace {

// Output is buffered up to this size, and the directory stays in memory up to it: 65536 blocks at
// 16 bytes each.
constexpr std::size_t kOutputChunk = 1 << 20;
// The scratch file starts with this, so that it never reads as a compressed file's header.
constexpr char kScratchMarker[8] = {'A', 'N', 'X', 'D', 'I', 'R', 'S', '1'};

// The low key bits a block drops: its shortened keys spread over about four times as many
// values as it has positions, so a query matches one of them by chance about one time in four.
int DroppedBits(std::uint64_t span, std::size_t positions) {
    // With a span of 2^50 (51 bits wide) and 128 positions (8 bits), 41 bits go, which leaves 2^9
    // = 512 values, four per position.
    const int drop = static_cast<int>(std::bit_width(span)) -
                     static_cast<int>(std::bit_width(positions)) - 2;
    return std::max(drop, 0);
}

// The Rice parameter that codes `deltas` in the fewest bits.
int RiceParameter(const std::vector<std::uint64_t>& deltas) {
    int best = 0;
    std::uint64_t bestBits = ~std::uint64_t{0};
    for (int k = 0; k < 48; ++k) {
        std::uint64_t bits = 0;
        for (std::uint64_t d : deltas) bits += (d >> k) + 1 + static_cast<std::uint64_t>(k);
        // Strictly less, so a tie keeps the smaller parameter: deltas 5 and 6 cost 13, 9, 8 and 8
        // bits for k = 0 to 3, and k = 2 wins. A block of one position has no deltas and gets 0.
        if (bits < bestBits) {
            bestBits = bits;
            best = k;
        }
    }
    return best;
}

}  // namespace

OpeningIndexWriter::OpeningIndexWriter(platform::StagedFile& out, std::string scratchPath)
    : out_(out), scratchPath_(std::move(scratchPath)) {}

// Reports error_, so it has a reason to give only after another call has returned false.
platform::Status OpeningIndexWriter::Failure() const {
    return platform::Failure{"Writing the explorer index failed: " + error_};
}

void OpeningIndexWriter::Begin() {
    // Put in the buffer directly, not through Emit, since the checksum starts after the header.
    buffer_.assign(kOpeningHeaderSize, '\0');  // the header's place, written at the end
    written_ = kOpeningHeaderSize;
    header_.gamesOffset = kOpeningHeaderSize;
}

bool OpeningIndexWriter::Emit(std::string_view bytes) {
    checksum_.Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    buffer_ += bytes;
    // Counts bytes still in the buffer too, so written_ is the file offset of the next byte and
    // can be stored as a section's start.
    written_ += bytes.size();
    return buffer_.size() < kOutputChunk || FlushOutput();
}

bool OpeningIndexWriter::FlushOutput() {
    const bool ok = out_.Append(buffer_);
    buffer_.clear();
    if (!ok) error_ = out_.LastError();
    return ok;
}

bool OpeningIndexWriter::AddFacts(std::int64_t number, const OpeningGameFacts& facts) {
    std::uint8_t bytes[kOpeningGameFactsSize];
    // A game's facts are found by its number, so skipped numbers get default facts: after game 3,
    // a call for game 6 first writes 4 and 5.
    while (header_.gameCount + 1 < number) {
        EncodeFacts({}, bytes);
        if (!Emit({reinterpret_cast<const char*>(bytes), sizeof bytes})) return false;
        ++header_.gameCount;
    }
    EncodeFacts(facts, bytes);
    ++header_.gameCount;
    return Emit({reinterpret_cast<const char*>(bytes), sizeof bytes});
}

bool OpeningIndexWriter::AddTuple(const PositionTuple& t) {
    // An offset of 0 means no tuple has come yet, as the header alone makes written_ larger. The
    // facts must be complete here: the width of game numbers is fixed from their count.
    if (header_.blocksOffset == 0) {
        header_.blocksOffset = written_;
        gameBits_ = BitsFor(static_cast<std::uint64_t>(header_.gameCount));
    }
    auto startMove = [&](const PositionTuple& m) {
        move_ = m;
        moveGames_ = whiteWins_ = draws_ = blackWins_ = 0;
        ratingCount_ = ratingSum_ = latestYear_ = lastGame_ = 0;
        gameDeltas_.clear();
    };
    auto addGame = [&](const PositionTuple& g) {
        ++moveGames_;
        const auto result = static_cast<GameResult>(g.result);
        if (result == GameResult::WhiteWins) ++whiteWins_;
        if (result == GameResult::Draw) ++draws_;
        if (result == GameResult::BlackWins) ++blackWins_;
        if (g.rating > 0) {
            ++ratingCount_;
            ratingSum_ += g.rating;
        }
        latestYear_ = std::max<std::uint64_t>(latestYear_, g.year);
        // Games 5, 9 and 12 become 5, 4 and 3; the subtraction relies on rising game numbers.
        AppendVarint(gameDeltas_, g.game - lastGame_);
        lastGame_ = g.game;
    };
    if (inPosition_ && t.key == first_.key && t.check == first_.check) {
        // The first tuple is only held back until a second one shows that the position needs move
        // data; it is then counted before the new one.
        if (tuples_ == 1) {
            startMove(first_);
            addGame(first_);
        }
        if (t.move != move_.move) {
            EndMove();
            startMove(t);
        }
        addGame(t);
        ++tuples_;
        return true;
    }
    if (inPosition_ && !EndPosition()) return false;
    inPosition_ = true;
    first_ = t;
    tuples_ = 1;
    body_.clear();
    moveCount_ = 0;
    return true;
}

bool OpeningIndexWriter::EndMove() {
    AppendVarint(body_, move_.move);
    AppendVarint(body_, moveGames_);
    // A move of 15 games has just its number, the count and the games; from 16 on, six totals
    // stand before the games.
    if (moveGames_ >= kOpeningStoredCountsFrom) {
        for (std::uint64_t v :
             {whiteWins_, draws_, blackWins_, ratingCount_, ratingSum_, latestYear_})
            AppendVarint(body_, v);
    }
    body_ += gameDeltas_;
    ++moveCount_;
    return true;
}

bool OpeningIndexWriter::EndPosition() {
    inPosition_ = false;
    if (tuples_ == 1) return AddEntry({first_.key, false, first_.game, 0}, {});
    EndMove();
    std::string data;
    // The lowest bit tells the side to move: three moves with White to move give 7.
    AppendVarint(data, (moveCount_ << 1) | (first_.whiteToMove ? 1 : 0));
    data += body_;
    return AddEntry({first_.key, true, 0, data.size()}, data);
}

bool OpeningIndexWriter::AddEntry(const Entry& entry, std::string_view data) {
    // Entries with equal keys but different checks stay in one block, even beyond the usual size,
    // so a query for a key needs no second block.
    if (entries_.size() >= kOpeningBlockPositions && entry.key != entries_.back().key &&
        !FlushBlock())
        return false;
    entries_.push_back(entry);
    blockData_ += data;
    return true;
}

bool OpeningIndexWriter::FlushBlock() {
    if (entries_.empty()) return true;
    const std::uint64_t firstKey = entries_.front().key;
    const int drop = DroppedBits(entries_.back().key - firstKey, entries_.size());
    std::vector<std::uint64_t> deltas;
    // Subtracts shortened keys instead of shortening the difference, so that the deltas add up
    // exactly: with 2 bits dropped, keys 7 and 9 become 1 and 2, delta 1, while (9 - 7) >> 2 would
    // give 0.
    for (std::size_t i = 1; i < entries_.size(); ++i)
        deltas.push_back((entries_[i].key >> drop) - (entries_[i - 1].key >> drop));
    const int k = RiceParameter(deltas);
    BitWriter bits;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (i > 0) bits.PutRice(deltas[i - 1], k);
        bits.Put(e.severalGames ? 1 : 0, 1);
        if (e.severalGames)
            bits.PutGamma(e.dataSize);
        else
            bits.Put(e.game - 1, gameBits_);
    }
    const std::string stream = bits.Take();
    std::string head;
    head += static_cast<char>(drop);
    head += static_cast<char>(k);
    AppendVarint(head, entries_.size());
    AppendVarint(head, stream.size());

    // Must run before the block is emitted, while written_ is still its start. The full first key
    // is kept here because the stream has no delta for the first entry.
    AppendLittle(directory_, firstKey, 8);
    AppendLittle(directory_, written_ - header_.blocksOffset, 8);
    ++header_.blockCount;
    header_.positionCount += static_cast<std::int64_t>(entries_.size());
    entries_.clear();
    if (!Emit(head) || !Emit(stream) || !Emit(blockData_)) return false;
    blockData_.clear();
    if (directory_.size() < kOutputChunk) return true;
    if (!scratchUsed_) {
        if (!scratch_.Open(scratchPath_) ||
            !scratch_.Append(std::string_view(kScratchMarker, sizeof kScratchMarker))) {
            error_ = scratchPath_ + ": " + scratch_.LastError();
            return false;
        }
        scratchUsed_ = true;
    }
    if (!scratch_.Append(directory_)) {
        error_ = scratchPath_ + ": " + scratch_.LastError();
        return false;
    }
    directory_.clear();
    return true;
}

bool OpeningIndexWriter::WriteDirectory() {
    if (!scratchUsed_) return Emit(directory_);
    if (!scratch_.Append(directory_) || !scratch_.Close()) {
        error_ = scratchPath_ + ": " + scratch_.LastError();
        return false;
    }
    // The remainder is in the scratch file by now; the loop below reads it back with the rest.
    directory_.clear();
    platform::ByteFile in;
    if (!in.Open(scratchPath_)) {
        error_ = in.LastError();
        return false;
    }
    std::string chunk(kOutputChunk, '\0');
    // Starts behind the marker, which is not part of the directory.
    for (std::int64_t at = sizeof kScratchMarker, size = in.Size(); at < size;) {
        const std::int64_t got = in.ReadAt(at, chunk.data(), chunk.size());
        if (got <= 0) {
            error_ = scratchPath_ + ": " + (got < 0 ? in.LastError() : "it ended early");
            return false;
        }
        if (!Emit({chunk.data(), static_cast<std::size_t>(got)})) return false;
        at += got;
    }
    return true;
}

platform::Status OpeningIndexWriter::Finish(const platform::FileStamp& source,
                                            const std::vector<PackedMove>& moves) {
    // A position is closed by the arrival of the next one, so the last one is closed here, and
    // then the block it went into.
    if (inPosition_ && !EndPosition()) return Failure();
    if (!FlushBlock()) return Failure();
    // Without any tuple the blocks' part is empty and starts where the directory does.
    if (header_.blocksOffset == 0) header_.blocksOffset = written_;
    header_.directoryOffset = written_;
    if (!WriteDirectory()) return Failure();
    header_.movesOffset = written_;
    std::string list;
    for (PackedMove m : moves) AppendLittle(list, m, 8);
    header_.moveCount = static_cast<std::int64_t>(moves.size());
    if (!Emit(list) || !FlushOutput()) return Failure();
    header_.source = source;
    // Taken once the move list has been emitted, as the sum covers that too.
    header_.checksum = checksum_.Value();
    std::uint8_t head[kOpeningHeaderSize];
    EncodeOpeningHeader(header_, head);
    if (!out_.WriteAt(0, {reinterpret_cast<const char*>(head), sizeof head})) {
        error_ = out_.LastError();
        return Failure();
    }
    return {};
}

}  // namespace exporting
