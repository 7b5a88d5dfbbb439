#pragma once
// Reading back what a test wrote (or a fixture), byte for byte.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_files {

// The whole content of the file at `path`; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test_files
