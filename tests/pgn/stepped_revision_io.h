#pragma once
// The real file operations of a revision, each one a named step that a test can watch, fail
// or stop at: Before(step) runs first, and a non-zero return is that step's error instead of
// the real call; After(step) runs once the real call is made.
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/revision_io.h"

namespace pgn_test {

class SteppedRevisionIo : public platform::RevisionIo {
public:
    // A file system that cannot give a file a second name, so the backup is made by a copy.
    bool linkUnsupported = false;

    int Stat(const std::string& path, platform::FileInfo& info) override {
        return Step("stat", [&] { return real_.Stat(path, info); });
    }
    int CreateNew(const std::string& path, unsigned mode, int& handle) override {
        return Step("create", [&] { return real_.CreateNew(path, mode, handle); });
    }
    int KeepOwner(int handle, const platform::FileInfo& like) override {
        return Step("owner", [&] { return real_.KeepOwner(handle, like); });
    }
    int CopyAttributes(const std::string& from, int handle) override {
        return Step("attributes", [&] { return real_.CopyAttributes(from, handle); });
    }
    int OpenExisting(const std::string& path, const platform::FileInfo& expected, int& handle) override {
        return Step("open", [&] { return real_.OpenExisting(path, expected, handle); });
    }
    int Write(int handle, std::string_view bytes) override {
        return Step("write", [&] { return real_.Write(handle, bytes); });
    }
    int WriteAt(int handle, std::int64_t offset, std::string_view bytes) override {
        return Step("write at", [&] { return real_.WriteAt(handle, offset, bytes); });
    }
    int Truncate(int handle, std::int64_t size) override {
        return Step("truncate", [&] { return real_.Truncate(handle, size); });
    }
    int Sync(int handle) override {
        return Step("sync", [&] { return real_.Sync(handle); });
    }
    int Close(int handle) override {
        return Step("close", [&] { return real_.Close(handle); });
    }
    int Link(const std::string& from, const std::string& to) override {
        return Step("link", [&] { return linkUnsupported ? EPERM : real_.Link(from, to); });
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Step("rename", [&] { return real_.Rename(from, to); });
    }
    int Remove(const std::string& path) override {
        return Step("remove", [&] { return real_.Remove(path); });
    }
    int SyncDirectory(const std::string& directory) override {
        return Step("syncdir", [&] { return real_.SyncDirectory(directory); });
    }

protected:
    virtual int Before(const char* /*step*/) { return 0; }
    virtual void After(const char* /*step*/) {}
    platform::PosixRevisionIo real_;

private:
    template <typename Call>
    int Step(const char* name, Call call) {
        if (int err = Before(name)) return err;
        const int result = call();
        After(name);
        return result;
    }
};

}  // namespace pgn_test
