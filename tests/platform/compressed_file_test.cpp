#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/byte_file.h"
#include "tests/compressed_test_files.h"
#include "tests/scratch_dir_test.h"

namespace {

using platform::ByteFile;
using platform::Compression;

class CompressedFileTest : public test_files::ScratchDirTest {
  protected:
    // Reads `size` bytes at `offset`, as the text they should be.
    static std::string Read(const ByteFile& file, std::int64_t offset, std::size_t size) {
        std::string out(size, '\0');
        const std::int64_t got = file.ReadAt(offset, out.data(), size);
        EXPECT_GE(got, 0) << file.LastError();
        out.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return out;
    }
};

// About 12 MiB of text: several gzip access points and many zstd frames.
const std::string& BigText() {
    static const std::string text = testfiles::NumberedGames(110000);
    return text;
}

TEST_F(CompressedFileTest, EveryKindReadsAsItsTextAtAnyPositionInAnyOrder) {
    const std::string& text = BigText();
    struct Case {
        const char* name;  // the names say nothing: the first bytes decide
        std::string bytes;
        Compression kind;
        std::size_t leastPoints;
    };
    const std::vector<Case> cases = {
        {"plain.gz", text, Compression::None, 0},
        {"one-frame.pgn", testfiles::ZstdFrames(text, text.size()), Compression::Zstd, 1},
        {"frames.pgn", testfiles::ZstdFrames(text, 1 << 20), Compression::Zstd, 12},
        {"member.zst", testfiles::Gzip(text), Compression::Gzip, 2},
    };
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    // Forward, backward, across frame and access-point boundaries, at the very end.
    const std::vector<std::int64_t> offsets = {0,       5, size - 100, 1 << 20,  (1 << 20) - 3,
                                               7 << 20, 3, size / 2,   size - 1, (9 << 20) + 17};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteFile file;
        ASSERT_TRUE(file.Open(Write(c.name, c.bytes))) << file.LastError();
        EXPECT_EQ(file.Kind(), c.kind);
        EXPECT_EQ(file.IsCompressed(), c.kind != Compression::None);
        EXPECT_EQ(file.Size(), size);
        EXPECT_EQ(file.Damage(), "");
        // Reading game n starts near it: at its frame, or at a gzip point every few MiB.
        EXPECT_GE(file.AccessPointCount(), c.leastPoints);
        for (std::int64_t at : offsets) {
            EXPECT_EQ(Read(file, at, 70000), text.substr(static_cast<std::size_t>(at), 70000))
                << "at " << at;
        }
        EXPECT_EQ(Read(file, size, 10), "");
        // A second handle reads on its own, without disturbing the first one's place.
        ByteFile other;
        ASSERT_TRUE(file.Duplicate(other)) << file.LastError();
        EXPECT_EQ(Read(other, size / 3, 1000),
                  text.substr(static_cast<std::size_t>(size / 3), 1000));
        EXPECT_EQ(Read(file, 10, 1000), text.substr(10, 1000));
    }
}

// The workers of a batch read one file through handles of their own at the same time, each
// going forward through its own games, as the decoded pieces are shared between them.
TEST_F(CompressedFileTest, HandlesOnOtherThreadsReadTheSameTextAtOnce) {
    const std::string& text = BigText();
    const std::vector<std::pair<const char*, std::string>> files = {
        {"frames.zst", testfiles::ZstdFrames(text, 512 << 10)},
        {"member.gz", testfiles::Gzip(text)}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ByteFile file;
        ASSERT_TRUE(file.Open(Write(name, bytes))) << file.LastError();
        constexpr int kThreads = 4;
        std::vector<ByteFile> handles(kThreads);
        for (ByteFile& handle : handles) ASSERT_TRUE(file.Duplicate(handle)) << file.LastError();
        std::vector<int> mismatches(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                // Each thread takes every fourth stretch of 300 KiB, in file order.
                constexpr std::int64_t kStretch = 300 << 10;
                std::string got(kStretch, '\0');
                for (std::int64_t at = t * kStretch; at < static_cast<std::int64_t>(text.size());
                     at += kThreads * kStretch) {
                    const std::int64_t n = handles[t].ReadAt(at, got.data(), got.size());
                    if (n < 0 || got.compare(0, static_cast<std::size_t>(n), text,
                                             static_cast<std::size_t>(at),
                                             static_cast<std::size_t>(n)) != 0) {
                        ++mismatches[t];
                    }
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    }
}

TEST_F(CompressedFileTest, DamagedDataKeepsTheTextBeforeItAndSaysWhy) {
    const std::string text = testfiles::NumberedGames(30000);  // about 3 MiB
    const std::string frames = testfiles::ZstdFrames(text, 256 << 10);
    const std::string gzip = testfiles::Gzip(text);
    auto corrupt = [](std::string bytes, std::size_t at) {
        for (std::size_t i = at; i < at + 16; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
        bool textLost;  // whether the damage must cut text off (a bad checksum at the end need not)
    };
    const std::vector<Case> cases = {
        {"truncated.zst", frames.substr(0, frames.size() * 2 / 3), "truncated", true},
        {"truncated.gz", gzip.substr(0, gzip.size() / 2), "truncated", true},
        {"corrupt.zst", corrupt(frames, frames.size() / 2), "corrupt", true},
        {"corrupt.gz", corrupt(gzip, gzip.size() / 2), "corrupt", false},
        {"joined.zst", frames + "[Event \"plain\"]\n", "does not begin a zstd frame", false},
        {"joined.gz", gzip + frames, "is not gzip data", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteFile file;
        const std::string path = Write(c.name, c.bytes);
        ASSERT_TRUE(file.Open(path)) << file.LastError();
        EXPECT_NE(file.Damage().find(path), std::string::npos) << file.Damage();
        EXPECT_NE(file.Damage().find(c.why), std::string::npos) << file.Damage();
        EXPECT_GT(file.Size(), 0);
        EXPECT_LE(file.Size(), static_cast<std::int64_t>(text.size()));
        if (c.textLost) {
            EXPECT_LT(file.Size(), static_cast<std::int64_t>(text.size()));
        }
        // What is kept reads back, from its start and from its end; nothing reads beyond it.
        const std::size_t kept = static_cast<std::size_t>(file.Size());
        EXPECT_EQ(Read(file, 0, 5000), text.substr(0, std::min<std::size_t>(5000, kept)));
        if (c.textLost || kept == text.size()) {
            const std::size_t tail = std::min<std::size_t>(kept, 3000);
            if (c.why != std::string("corrupt")) {
                EXPECT_EQ(Read(file, kept - tail, 3000), text.substr(kept - tail, tail));
            } else {
                EXPECT_EQ(Read(file, kept - tail, 3000).size(), tail);
            }
        }
    }
}

TEST_F(CompressedFileTest, DataThatDecodesToNothingCannotBeOpened) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"header.zst", std::string("\x28\xB5\x2F\xFD", 4)},
        {"garbage.zst", std::string("\x28\xB5\x2F\xFD\xFF\xFF\xFF\xFF\xFF\xFF", 10)},
        {"header.gz", std::string("\x1F\x8B\x08\x00", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteFile file;
        const std::string path = Write(c.name, c.bytes);
        EXPECT_FALSE(file.Open(path));
        EXPECT_NE(file.LastError().find(path), std::string::npos) << file.LastError();
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(CompressedFileTest, AReadFarFromAnyAccessPointReportsProgressAndCanBeStopped) {
    const std::string& text = BigText();
    ByteFile file;
    ASSERT_TRUE(file.Open(Write("one.pgn.zst", testfiles::ZstdFrames(text, text.size()))))
        << file.LastError();
    ASSERT_EQ(file.AccessPointCount(), 1u);
    const std::int64_t late = static_cast<std::int64_t>(text.size()) - 500;
    std::vector<std::int64_t> done;
    file.SetLongReadProgress([&](std::int64_t d, std::int64_t total) {
        EXPECT_EQ(total, late);
        done.push_back(d);
        return done.size() < 2;  // Esc after the second report
    });
    char byte = 0;
    EXPECT_EQ(file.ReadAt(late, &byte, 1), -1);
    EXPECT_NE(file.LastError().find("one.pgn.zst: reading was stopped"), std::string::npos)
        << file.LastError();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_LT(done[0], done[1]);
    EXPECT_LT(done[1], late);
    // Asked again it reads on from where it stopped.
    file.SetLongReadProgress({});
    EXPECT_EQ(Read(file, late, 500), text.substr(static_cast<std::size_t>(late)));
    // From the start again: reports up to the whole way; a near read reports nothing.
    done.clear();
    std::int64_t whole = 0;
    file.SetLongReadProgress([&](std::int64_t d, std::int64_t total) {
        whole = total;
        return done.push_back(d), true;
    });
    EXPECT_EQ(Read(file, 1000, 100), text.substr(1000, 100));
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(Read(file, late, 500), text.substr(static_cast<std::size_t>(late)));
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), whole);
    EXPECT_EQ(whole, late - 1100);
    done.clear();
    EXPECT_EQ(Read(file, 2000, 100), text.substr(2000, 100));
    EXPECT_TRUE(done.empty());
}

}  // namespace
