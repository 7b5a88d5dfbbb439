#pragma once
// The opening explorer's index kept between runs: one file per PGN file in the cache
// directory, named for the PGN file's identity (device and inode) and holding its stamp.
// Before use it is checked whole; a missing, damaged, foreign or outdated one is built again
// and replaced atomically, so a reader never sees half of one.
#include <string>

#include "export/opening_index.h"
#include "export/opening_index_build.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"
#include "platform/result.h"

namespace exporting {

// The cache file of the PGN file with stamp `source`, inside `cacheDirectory`.
std::string OpeningIndexPath(const std::string& cacheDirectory, const platform::FileStamp& source);

struct OpeningIndexOpened {
    bool built = false;      // the index was (re)built in this call
    std::string whyRebuilt;  // why the cached file could not be used (empty when there was none)
};

// Opens the cached index of `pgnFile` into `out`, building it first when the cache has no good
// one. A cache directory that cannot be written still gets an index: it is kept in
// `fallbackPath` (the run's private directory) instead.
platform::Result<OpeningIndexOpened> OpenOpeningIndex(const std::string& cacheDirectory,
                                                      const std::string& fallbackPath,
                                                      const platform::ByteFile& pgnFile,
                                                      const platform::RecordFile& index,
                                                      OpeningIndex& out,
                                                      const OpeningBuildOptions& options = {});

}  // namespace exporting
