#pragma once
// Tests that read the public PGN and perft corpus start with ANNOTRIX_REQUIRE_CORPUS(): on a
// machine without it they are skipped, with the directory they looked in, instead of failing.
// The directory is $ANNOTRIX_CORPUS as the test runs, else the one found when the build was
// configured, so a corpus named at run time is used without configuring again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_corpus {

inline std::string Directory() {
    if (const char* dir = std::getenv("ANNOTRIX_CORPUS"); dir != nullptr && *dir != '\0') return dir;
    return ANNOTRIX_CORPUS_DEFAULT;
}

}  // namespace test_corpus

#define ANNOTRIX_REQUIRE_CORPUS()                                                      \
    do {                                                                               \
        if (!std::filesystem::is_directory(test_corpus::Directory()))                  \
            GTEST_SKIP() << "public corpus not found at " << test_corpus::Directory(); \
    } while (false)
