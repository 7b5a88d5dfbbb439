#pragma once
// Tests that read the public PGN and perft corpus start with ANNOTRIX_REQUIRE_CORPUS(): on a
// machine without it they are skipped, with the directory they looked in, instead of failing.
#include <gtest/gtest.h>

#include <filesystem>

#define ANNOTRIX_REQUIRE_CORPUS()                                              \
    do {                                                                       \
        if (!std::filesystem::is_directory(ANNOTRIX_CORPUS))                   \
            GTEST_SKIP() << "public corpus not found at " << ANNOTRIX_CORPUS;  \
    } while (false)
