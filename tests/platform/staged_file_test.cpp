/*
 * Checks that StagedFile keeps new content apart from the target until Commit, and that without a
 * commit the target stays as it was. The fixture's Read and Names look at the disk directly, so
 * the tests see what another reader of the directory would see, including leftover staging files.
 * The order of use is Open, then Append, then Commit or Discard; the last test covers an Open that
 * fails.
 */
#include "platform/staged_file.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/temp_dir.h"

namespace platform {
namespace {

class StagedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const platform::Status created = dir.Create();
        ASSERT_TRUE(created.ok) << created.message;
        path = dir.FilePath("NOTES.OPX");
    }
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        DIR* d = ::opendir(dir.Path().c_str());
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        ::closedir(d);
        return names;
    }
    TempDir dir;
    std::string path;
};

TEST_F(StagedFileTest, OldContentStaysUntilCommit) {
    std::ofstream(path, std::ios::binary) << "old\r\n";
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    {
        StagedFile f;
        ASSERT_TRUE(f.Open(path)) << f.LastError();
        ASSERT_TRUE(f.Append("new "));
        ASSERT_TRUE(f.Append("list\r\n"));
        // "new " is 4 bytes and "list\r\n" is 6, so the size counts both appends.
        EXPECT_EQ(f.Size(), 10);
        EXPECT_EQ(Read(), "old\r\n");
        ASSERT_TRUE(f.Commit()) << f.LastError();
    }
    EXPECT_EQ(Read(), "new list\r\n");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The committed file has the 0640 set on the old one, not a default mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::set<std::string>{"NOTES.OPX"}));
}

TEST_F(StagedFileTest, DiscardAndDestructionLeaveNoTrace) {
    std::ofstream(path, std::ios::binary) << "old\r\n";
    {
        StagedFile f;
        ASSERT_TRUE(f.Open(path));
        ASSERT_TRUE(f.Append("half a li"));
        EXPECT_EQ(Names().size(), 2u);  // the old file and the staged one
        f.Discard();
        EXPECT_FALSE(f.Append("x"));
    }
    {
        // Neither Commit nor Discard is called, so the destructor alone must remove the staged
        // file; NEW.PLX must not appear either.
        StagedFile f;
        ASSERT_TRUE(f.Open(dir.FilePath("NEW.PLX")));
        ASSERT_TRUE(f.Append("never committed"));
    }
    EXPECT_EQ(Read(), "old\r\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"NOTES.OPX"}));
}

TEST_F(StagedFileTest, NamesThatCannotBeStaged) {
    StagedFile f;
    EXPECT_FALSE(f.Open(dir.FilePath("missing/NOTES.OPX")));
    EXPECT_EQ(f.LastError(), "No such file or directory");
    EXPECT_FALSE(f.Open(dir.Path()));
    EXPECT_EQ(f.LastError(), "Is a directory");
    // SetUp only forms the path and creates no file, so a name found here would come from the
    // failed opens.
    EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace platform
