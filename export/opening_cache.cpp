#include "export/opening_cache.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/file_status.h"

namespace exporting {

std::string OpeningIndexPath(const std::string& cacheDirectory, const platform::FileStamp& source) {
    char name[64];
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
        platform::Status cached = out.Open(path, stamp);
        if (cached.ok) return opened;
        opened.whyRebuilt = cached.message;
    }
    platform::Result<std::string> bytes = BuildOpeningIndexBytes(pgnFile, index, stamp, options);
    if (!bytes.ok) return platform::Failure{bytes.message};
    opened.built = true;
    std::string written = path;
    platform::Status saved = platform::MakeDirectories(cacheDirectory);
    if (saved.ok) saved = platform::ReplaceFileAtomically(path, bytes.value);
    if (!saved.ok) {
        written = fallbackPath;
        saved = platform::ReplaceFileAtomically(fallbackPath, bytes.value);
        if (!saved.ok) return platform::Failure{saved.message};
    }
    platform::Status reopened = out.Open(written, stamp);
    if (!reopened.ok) return platform::Failure{reopened.message};
    return opened;
}

}  // namespace exporting
