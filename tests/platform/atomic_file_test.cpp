/*
 * Runs platform::ReplaceFileAtomically on real files and checks the result it returns, the bytes
 * of the target and the state of the directory around it. The fixture makes a fresh temporary
 * directory before a test and deletes it afterwards, so tests share no files. Where the directory
 * listing is compared with the expected names, a working file left beside the target would show up
 * as an extra entry.
 */
#include "platform/atomic_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // pattern holds the real name only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(AtomicFileTest, CreatesNewFileWithExactBytes) {
    // The explicit length, 5 bytes for the first line and 7 for the second, keeps what follows the
    // embedded zero byte.
    const std::string bytes("A=1\r\nB=\xE6\0x\r\n", 12);
    const auto target = dir / "new.ini";
    const auto r = platform::ReplaceFileAtomically(target.string(), bytes);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(Read(target), bytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"new.ini"});
}

TEST_F(AtomicFileTest, ReplacesExistingFileAndKeepsItsMode) {
    const auto target = dir / "old.ini";
    // The temporary stream closes at the end of the statement, so the old bytes are in the file
    // before it is replaced.
    std::ofstream(target) << "a much longer old content that must not survive as a tail";
    ::chmod(target.c_str(), 0640);
    const auto r = platform::ReplaceFileAtomically(target.string(), "short");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(Read(target), "short");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.ini"});
}

TEST_F(AtomicFileTest, EmptyContentGivesEmptyFile) {
    const auto target = dir / "empty";
    std::ofstream(target) << "something";
    ASSERT_TRUE(platform::ReplaceFileAtomically(target.string(), "").ok);
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(AtomicFileTest, FailuresAreReportedAndLeaveNothingBehind) {
    std::ofstream(dir / "plain") << "keep";
    fs::create_directory(dir / "sub");
    struct Case {
        std::string target;
        std::string reasonPart;
    };
    const Case cases[] = {
        {(dir / "missing" / "x.ini").string(), "No such file or directory"},
        {(dir / "plain" / "x.ini").string(), "Not a directory"},
        {(dir / "sub").string(), "Is a directory"},
    };
    for (const auto& c : cases) {
        const auto r = platform::ReplaceFileAtomically(c.target, "data");
        EXPECT_FALSE(r.ok) << c.target;
        EXPECT_NE(r.message.find(c.target), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.reasonPart), std::string::npos) << r.message;
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"plain", "sub"}));
    EXPECT_EQ(Read(dir / "plain"), "keep");
    EXPECT_TRUE(fs::is_empty(dir / "sub"));
    EXPECT_FALSE(platform::ReplaceFileAtomically("", "data").ok);
}

}  // namespace
