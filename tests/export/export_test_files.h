/*
 * Gives a test a PGN file together with its game index, ready when the constructor returns. The
 * scratch directory is created first, then path is settled, then the indexing fills the file, the
 * index and its result. Failures are recorded but do not stop the test.
 */
#pragma once
// An indexed PGN file in a private scratch directory, for the batch tests.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "pgn/game_index.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/temp_dir.h"
#include "tests/corpus_support.h"
#include "tests/test_files.h"

namespace export_test {

class IndexedFile {
public:
    // Writes `text` as games.pgn and indexes it.
    explicit IndexedFile(std::string_view text) {
        std::string error;
        EXPECT_TRUE(dir.Create(error)) << error;
        path = Write("games.pgn", text);
        Index();
    }
    // Indexes an existing file (a corpus file, say).
    explicit IndexedFile(const std::string& existingPath, bool) : path(existingPath) {
        std::string error;
        EXPECT_TRUE(dir.Create(error)) << error;
        Index();
    }

    std::string Write(const std::string& name, std::string_view bytes) const {
        std::string p = dir.FilePath(name);
        // The stream is a temporary, so the file is closed before its path is returned and can be
        // indexed at once.
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string Read(const std::string& p) const { return test_files::ReadAll(p); }
    std::string PathOf(const std::string& name) const { return dir.FilePath(name); }

    platform::TempDir dir;
    std::string path;
    platform::ByteFile pgnFile;
    platform::RecordFile index;
    pgn::IndexResult indexed;

private:
    void Index() {
        indexed = pgn::IndexPgnFile(path, pgnFile, dir.FilePath("ch-pgn.tmp"), index);
        EXPECT_TRUE(indexed.ok) << indexed.message;
    }
};

// Pass the result with IndexedFile's second argument: alone, the string would convert to a
// string_view and be written out as PGN text.
inline std::string CorpusFile(const std::string& name) {
    return test_corpus::Directory() + "/pgn/" + name;
}

}  // namespace export_test
