#pragma once
// A test fixture with a private directory of its own for each test, removed after it, and a
// way to write a file there whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/temp_dir.h"
#include "tests/test_files.h"

namespace test_files {

class ScratchDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const platform::Status created = dir_.Create();
        ASSERT_TRUE(created.ok) << created.message;
    }
    // Writes `bytes` as the whole of the file `name` in the directory; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.FilePath(name);
        WriteAll(path, bytes);
        return path;
    }
    platform::TempDir dir_;
};

}  // namespace test_files
