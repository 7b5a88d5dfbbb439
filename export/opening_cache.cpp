/*
 * Opens the opening index kept for a PGN file, building it first when none is there or the stored
 * one does not open. The file's stamp names the index and is also passed to the build. A new index
 * goes through a staged file, in the cache directory or else at the fallback path, and is opened
 * only after the commit.
 */
#include "export/opening_cache.h"

#include <cstdio>

#include "platform/staged_file.h"
#include "platform/file_status.h"

namespace exporting {

std::string OpeningIndexPath(const std::string& cacheDirectory, const platform::FileStamp& source) {
    char name[64];
    // Device 2049 and inode 255 give "explorer-801-ff.idx". Two 64-bit values need at most 46
    // characters, so the buffer suffices.
    std::snprintf(name, sizeof name, "explorer-%llx-%llx.idx",
                  static_cast<unsigned long long>(source.device),
                  static_cast<unsigned long long>(source.inode));
    return cacheDirectory + "/" + name;
}

platform::Result<OpeningIndexOpened> OpenOpeningIndex(const std::string& cacheDirectory,
                                                      const std::string& fallbackPath,
                                                      const platform::ByteFile& pgnFile,
                                                      const platform::RecordFile& index,
                                                      OpeningIndex& out,
                                                      const OpeningBuildOptions& options) {
    platform::FileStamp stamp;
    if (!pgnFile.Stamp(stamp)) return platform::Failure{pgnFile.LastError()};
    const std::string path = OpeningIndexPath(cacheDirectory, stamp);
    OpeningIndexOpened opened;
    if (platform::PathExists(path)) {
        platform::Status cached = out.Open(path, pgnFile, index);
        if (cached.ok) return opened;
        // A stored index that fails to open is no error: the reason is kept for the caller and a
        // new one is built.
        opened.whyRebuilt = cached.message;
    }
    opened.built = true;
    // The new index is written beside its place and put there only when it is complete.
    platform::StagedFile staged;
    std::string written = path;
    // The fallback is used when the directory cannot be made or the staged file cannot be opened
    // there; `written` remembers which place was taken.
    if (!platform::MakeDirectories(cacheDirectory).ok || !staged.Open(path)) {
        written = fallbackPath;
        if (!staged.Open(fallbackPath))
            return platform::Failure{"Writing the explorer index " + fallbackPath +
                                     " failed: " + staged.LastError()};
    }
    platform::Status built = BuildOpeningIndex(pgnFile, index, stamp, staged, options);
    if (!built.ok) return platform::Failure{built.message};
    if (!staged.Commit())
        return platform::Failure{"Writing the explorer index " + written +
                                 " failed: " + staged.LastError()};
    // Opens `written`, not `path`, as the two differ after a fallback.
    platform::Status reopened = out.Open(written, pgnFile, index);
    if (!reopened.ok) return platform::Failure{reopened.message};
    return opened;
}

}  // namespace exporting
