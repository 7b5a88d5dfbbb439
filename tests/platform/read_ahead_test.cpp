#include "platform/read_ahead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "platform/byte_file.h"
#include "platform/temp_dir.h"

namespace {

std::string WriteBytes(const platform::TempDir& dir, const std::string& name, const std::string& bytes) {
    const std::string path = dir.FilePath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The window moved through a file by steps of every kind (keeping nothing, a few bytes, more
// than fits in front of a piece, asking for more than a piece) always holds the file's own
// bytes at its offset, on the reading thread and without it.
TEST(ReadAheadTest, WindowHoldsTheFilesBytesWhateverIsKeptOrAskedFor) {
    platform::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.Create(error)) << error;
    std::mt19937 random(7);
    std::string bytes(300000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Tiny pieces walk a shorter file, which they cross in as many steps.
    platform::ByteFile file, shortFile;
    ASSERT_TRUE(file.Open(WriteBytes(dir, "bytes", bytes))) << file.LastError();
    ASSERT_TRUE(shortFile.Open(WriteBytes(dir, "short", bytes.substr(0, 20000)))) << shortFile.LastError();

    for (std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{4099},
                                  std::size_t{100000}, std::size_t{1} << 20}) {
        for (bool thread : {true, false}) {
            const std::string what = "piece " + std::to_string(pieceSize) + (thread ? ", thread" : ", in place");
            const platform::ByteFile& walked = pieceSize < 64 ? shortFile : file;
            platform::ReadAhead window;
            window.Start(walked, pieceSize, thread);
            const std::int64_t fileSize = walked.Size();
            int steps = 0;
            while (!window.AtEnd()) {
                const std::size_t size = window.Size();
                std::size_t keep = size;
                std::size_t atLeast = 1;
                switch (random() % 4) {
                    case 0: keep = size - std::min<std::size_t>(size, random() % 64); break;
                    case 1: keep = size - std::min<std::size_t>(size, 4000 + random() % 9000); break;
                    case 2: keep = size / 2; atLeast = size + 1; break;
                    default: break;
                }
                ASSERT_TRUE(window.Advance(keep, atLeast)) << what << ": " << window.Error();
                // The bytes kept, then as many new ones as were asked for (fewer only at the end).
                const std::size_t added = window.Size() - (size - keep);
                if (!window.AtEnd()) {
                    ASSERT_GE(added, atLeast) << what;
                }
                ASSERT_GE(added, 1u) << what;
                const std::int64_t start = window.Start();
                ASSERT_LE(start + static_cast<std::int64_t>(window.Size()), fileSize);
                ASSERT_EQ(std::memcmp(window.Data(), bytes.data() + start, window.Size()), 0)
                    << what << ", window at " << start;
                ++steps;
            }
            EXPECT_GT(steps, 0) << what;
            EXPECT_EQ(window.Start() + static_cast<std::int64_t>(window.Size()), fileSize) << what;
        }
    }
}

// A file cut short while it is read ends the reading with a message naming the file.
TEST(ReadAheadTest, FileThatBecomesShorterIsReported) {
    platform::TempDir dir;
    std::string error;
    ASSERT_TRUE(dir.Create(error)) << error;
    for (bool thread : {true, false}) {
        const std::string path = WriteBytes(dir, "shrinks", std::string(200000, 'x'));
        platform::ByteFile file;
        ASSERT_TRUE(file.Open(path)) << file.LastError();
        platform::ReadAhead window;
        window.Start(file, 1000, thread);
        ASSERT_EQ(::truncate(path.c_str(), 50000), 0);
        bool failed = false;
        while (!window.AtEnd()) {
            if (!window.Advance(window.Size())) {
                failed = true;
                break;
            }
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(window.Error(), path + ": the file has become shorter while it was being read");
    }
}

}  // namespace
