/*
 * Tests a file of fixed-size records, here four bytes each, addressed by numbers that start at 1.
 * Each test opens files in its own directory, writes and reads single records or ranges, and
 * checks the count, the bytes or the error text.
 */
#include "platform/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the name is
        // kept only once that has succeeded.
        std::string pattern = ::testing::TempDir() + "recfileXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
};

// Rec(30) is {30, 31, 0, 255}: the first two bytes tell records apart.
std::array<std::uint8_t, 4> Rec(std::uint8_t a) { return {a, std::uint8_t(a + 1), 0, 0xFF}; }

TEST_F(RecordFileTest, RecordsAreOneBasedAndReadBackAnywhere) {
    platform::RecordFile f;
    ASSERT_TRUE(f.Open(PathOf("r.tmp"), 4, true)) << f.LastError();
    EXPECT_EQ(f.RecordCount(), 0);
    // Written out of order; record 1 lands at offset 0.
    ASSERT_TRUE(f.Write(3, Rec(30)));
    // Record n starts at byte (n - 1) * 4. Writing record 1 after record 3 must not lower the
    // count, and the file ends at 3 * 4 = 12 bytes.
    ASSERT_TRUE(f.Write(1, Rec(10)));
    EXPECT_EQ(f.RecordCount(), 3);
    EXPECT_EQ(std::filesystem::file_size(PathOf("r.tmp")), 12u);

    std::array<std::uint8_t, 4> got{};
    ASSERT_TRUE(f.Read(1, got));
    EXPECT_EQ(got, Rec(10));
    ASSERT_TRUE(f.Read(3, got));
    EXPECT_EQ(got, Rec(30));
    // The gap left by writing record 3 first reads as zeros.
    ASSERT_TRUE(f.Read(2, got));
    EXPECT_EQ(got, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));

    // Overwriting keeps the others.
    ASSERT_TRUE(f.Write(1, Rec(50)));
    ASSERT_TRUE(f.Read(1, got));
    EXPECT_EQ(got, Rec(50));
    ASSERT_TRUE(f.Read(3, got));
    EXPECT_EQ(got, Rec(30));
}

TEST_F(RecordFileTest, RangesAndTruncation) {
    platform::RecordFile f;
    ASSERT_TRUE(f.Open(PathOf("r.tmp"), 4, true));
    std::vector<std::uint8_t> block;
    // Five records starting with 0, 10, 20, 30 and 40 make a block of 20 bytes.
    for (int i = 0; i < 5; ++i) {
        auto r = Rec(std::uint8_t(i * 10));
        block.insert(block.end(), r.begin(), r.end());
    }
    ASSERT_TRUE(f.WriteRange(1, block));
    std::vector<std::uint8_t> back(3 * 4);
    ASSERT_TRUE(f.ReadRange(2, 3, back));
    // Record 2 begins at byte 4 of the block, so the three records read back are its bytes 4 to
    // 15.
    EXPECT_TRUE(std::equal(back.begin(), back.end(), block.begin() + 4));

    ASSERT_TRUE(f.Truncate(2));
    EXPECT_EQ(f.RecordCount(), 2);
    std::array<std::uint8_t, 4> got{};
    EXPECT_FALSE(f.Read(3, got));
    EXPECT_NE(f.LastError().find("past the end"), std::string::npos) << f.LastError();
}

TEST_F(RecordFileTest, ReopenWithoutTruncateKeepsRecords) {
    {
        // The inner scope destroys the first object before the same file is opened again.
        platform::RecordFile f;
        ASSERT_TRUE(f.Open(PathOf("r.tmp"), 4, true));
        ASSERT_TRUE(f.Write(2, Rec(7)));
    }
    platform::RecordFile f;
    ASSERT_TRUE(f.Open(PathOf("r.tmp"), 4, false));
    // The count comes from the existing file: record 2 was the only one written, yet two are
    // counted.
    EXPECT_EQ(f.RecordCount(), 2);
    std::array<std::uint8_t, 4> got{};
    ASSERT_TRUE(f.Read(2, got));
    EXPECT_EQ(got, Rec(7));
    // Moving the file object keeps it usable.
    platform::RecordFile moved = std::move(f);
    EXPECT_FALSE(f.IsOpen());
    ASSERT_TRUE(moved.Read(2, got));
    ASSERT_TRUE(platform::RecordFile().Open(PathOf("other.tmp"), 4, true));
}

TEST_F(RecordFileTest, FailuresAreReportedWithTheFileName) {
    platform::RecordFile f;
    std::string missingDir = PathOf("no/such/dir/r.tmp");
    EXPECT_FALSE(f.Open(missingDir, 4, true));
    EXPECT_NE(f.LastError().find(missingDir), std::string::npos) << f.LastError();

    std::array<std::uint8_t, 4> got{};
    EXPECT_FALSE(f.Read(1, got));  // not open
    // The same object can be opened after a failed Open.
    ASSERT_TRUE(f.Open(PathOf("r.tmp"), 4, true));
    EXPECT_FALSE(f.Read(0, got));  // records start at 1
    // The buffer must match the record size: three bytes are refused, and the count stays 0.
    std::array<std::uint8_t, 3> wrongSize{};
    EXPECT_FALSE(f.Write(1, wrongSize));
    EXPECT_EQ(f.RecordCount(), 0);
}

}  // namespace
