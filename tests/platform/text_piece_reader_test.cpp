#include "platform/text_piece_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/byte_file.h"
#include "tests/scratch_dir_test.h"

namespace {

using TextPieceReaderTest = test_files::ScratchDirTest;

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(11);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// What the work saw of a piece.
struct Seen {
    std::string text;
    bool onCallersThread = false;
};

// The pieces, worked on wherever a thread is free, reach the caller in file order: their
// bytes joined are the file's, their progress counts run up to its size, and the bytes after
// each piece that it says may be read can be (the sanitizers see any that cannot).
TEST_F(TextPieceReaderTest, PiecesReachTheCallerInFileOrderHoldingTheFilesBytes) {
    const std::string bytes = RandomBytes(100003);
    platform::ByteFile file;
    ASSERT_TRUE(file.Open(Write("bytes", bytes))) << file.LastError();
    const std::thread::id caller = std::this_thread::get_id();
    for (int threads : {0, 1, 3, 8}) {
        for (std::size_t pieceSize : {std::size_t{7}, std::size_t{4096}, std::size_t{65536}, std::size_t{200000}}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, pieces of " + std::to_string(pieceSize));
            std::string joined;
            std::int64_t lastDone = 0;
            int pieces = 0, workedElsewhere = 0;
            platform::TextPieceCalls calls;
            calls.work = [&](const platform::TextPiece& piece) {
                auto seen = std::make_shared<Seen>();
                seen->text.assign(reinterpret_cast<const char*>(piece.data), piece.size);
                EXPECT_GE(piece.readableAfter, platform::kTextPieceSlack);
                volatile unsigned char after = piece.data[piece.size + piece.readableAfter - 1];
                (void)after;
                seen->onCallersThread = std::this_thread::get_id() == caller;
                return std::shared_ptr<void>(seen);
            };
            calls.consume = [&](const platform::TextPiece& piece) {
                const auto* seen = static_cast<const Seen*>(piece.prepared.get());
                EXPECT_NE(seen, nullptr);
                if (!seen) return false;
                EXPECT_EQ(seen->text.size(), piece.size);
                joined += seen->text;
                EXPECT_EQ(piece.fileDone, lastDone + static_cast<std::int64_t>(piece.size));
                EXPECT_EQ(piece.fileSize, static_cast<std::int64_t>(bytes.size()));
                lastDone = piece.fileDone;
                ++pieces;
                if (!seen->onCallersThread) ++workedElsewhere;
                return true;
            };
            std::string error;
            EXPECT_EQ(platform::ReadTextPieces(file, pieceSize, threads, calls, error), platform::TextPassEnd::Whole)
                << error;
            EXPECT_TRUE(joined == bytes);
            EXPECT_EQ(pieces, static_cast<int>((bytes.size() + pieceSize - 1) / pieceSize));
            // With threads of its own, no piece is worked on by the caller.
            EXPECT_EQ(workedElsewhere, threads > 0 ? pieces : 0);
        }
    }
}

// A pass the caller stops hands over nothing more; one over a file cut short while it is
// read fails, saying so and naming the file, after the pieces read before the cut.
TEST_F(TextPieceReaderTest, StoppedOrCutShortThePassEndsAndSaysWhy) {
    const std::string bytes = RandomBytes(200 * 1000);
    for (int threads : {0, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const std::string path = Write("cut", bytes);
        platform::ByteFile file;
        ASSERT_TRUE(file.Open(path)) << file.LastError();
        platform::TextPieceCalls calls;
        calls.work = [](const platform::TextPiece&) { return std::make_shared<int>(0); };
        int handed = 0;
        calls.consume = [&](const platform::TextPiece&) { return ++handed < 5; };
        std::string error;
        EXPECT_EQ(platform::ReadTextPieces(file, 1000, threads, calls, error), platform::TextPassEnd::Stopped);
        EXPECT_EQ(handed, 5);

        handed = 0;
        calls.consume = [&](const platform::TextPiece&) {
            if (++handed == 1) {
                EXPECT_EQ(::truncate(path.c_str(), 50 * 1000), 0);
            }
            return true;
        };
        EXPECT_EQ(platform::ReadTextPieces(file, 1000, threads, calls, error), platform::TextPassEnd::Failed);
        EXPECT_EQ(error, path + ": the file has become shorter while it was being read");
        EXPECT_GE(handed, 1);
        EXPECT_LE(handed, 50);
    }
}

// A file is seen in the system's cache once read, and out of it once dropped from it: a file
// mostly out of the cache is read as one stream, not in pieces.
TEST_F(TextPieceReaderTest, FileDroppedFromTheCacheIsSeenOutOfIt) {
    const std::string path = Write("cached", RandomBytes(4 << 20));
    platform::ByteFile file;
    ASSERT_TRUE(file.Open(path)) << file.LastError();
    std::string bytes(4 << 20, '\0');
    ASSERT_EQ(file.ReadAt(0, bytes.data(), bytes.size()), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(file.ShareInSystemCache(), 1.0);

    ASSERT_TRUE(test_files::DropFromSystemCache(path));
    EXPECT_LT(file.ShareInSystemCache(), 0.5);
    EXPECT_FALSE(file.BestReadInPieces(1024));
}

}  // namespace
