#pragma once
// Scratch files for the PGN tests, in a private directory removed after each test.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "platform/temp_dir.h"

namespace pgn_test {

class ScratchDir {
public:
    ScratchDir() {
        const platform::Status created = dir_.Create();
        created_ = created.ok;
        EXPECT_TRUE(created_) << created.message;
    }
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::string path = dir_.FilePath(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string PathOf(const std::string& name) const { return dir_.FilePath(name); }

private:
    platform::TempDir dir_;
    bool created_ = false;
};

// The same text with every LF replaced by `lineEnd`.
inline std::string WithLineEnds(std::string_view lfText, std::string_view lineEnd) {
    std::string out;
    for (char c : lfText) {
        if (c == '\n') out += lineEnd; else out += c;
    }
    return out;
}

}  // namespace pgn_test
