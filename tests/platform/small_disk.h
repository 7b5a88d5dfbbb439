#pragma once
// A small file system of its own (tmpfs) for the disk-full tests: mounted on a fresh
// directory, filled on request so that only a given number of bytes are left free, and
// unmounted at the end. Mounting needs the rights to do so; without them the test is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/temp_dir.h"

namespace disk_test {

inline std::string WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        if (const platform::Status created = dir_.Create(); !created) {
            reason_ = created.message;
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return reason_; }
    std::string PathOf(const std::string& name) const { return dir_.FilePath(name); }

    std::string Write(const std::string& name, std::string_view bytes) const {
        return WriteFile(PathOf(name), bytes);
    }

    std::int64_t FreeBytes() const {
        struct statvfs st {};
        if (::statvfs(dir_.Path().c_str(), &st) != 0) return -1;
        return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
    }

    // Fills the disk with a file of its own until at most `leave` bytes are free.
    void FillLeaving(std::int64_t leave) const {
        const std::string path = PathOf("filler");
        std::ofstream out(path, std::ios::binary | std::ios::app);
        const std::string block(4096, 'x');
        while (FreeBytes() > leave) {
            const std::int64_t room = FreeBytes() - leave;
            const auto n = static_cast<std::streamsize>(std::min<std::int64_t>(room, 4096));
            out.write(block.data(), n);
            out.flush();
            if (!out) break;
        }
    }
    // Frees what the filler took.
    void Unfill() const { ::unlink(PathOf("filler").c_str()); }

private:
    platform::TempDir dir_;
    bool mounted_ = false;
    std::string reason_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace disk_test

// Skips the test when the small disk could not be mounted.
#define REQUIRE_SMALL_DISK(disk)                                        \
    do {                                                                \
        if (!(disk).Mounted()) GTEST_SKIP() << (disk).WhyNot();         \
    } while (0)
