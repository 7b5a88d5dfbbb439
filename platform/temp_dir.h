#pragma once
// The private directory of one run for the temporary files (position stores, game index,
// diagnostics dump): made with mode 0700 under $TMPDIR (or /tmp), removed with everything
// in it when the object goes away, so two copies of the program never share their files.
// Its name holds the process id of the run; the first directory a run makes clears those of
// this user's runs that ended without removing theirs (killed with SIGKILL).
#include <string>

#include "platform/result.h"

namespace platform {

class TempDir {
public:
    TempDir() = default;
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;

    // Makes a fresh directory; fails with the reason it could not.
    Status Create();
    // Removes the directory and its contents now (also done by the destructor).
    void Remove();

    bool IsCreated() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // Full name of a file inside the directory.
    std::string FilePath(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Removes the private directories under `root` whose run has ended: named with the id of a
// process that no longer exists, directories (not links) owned by this user. Returns how many.
int RemoveAbandonedTempDirs(const std::string& root);

}  // namespace platform
