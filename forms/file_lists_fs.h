#pragma once
// What the drive, directory and file lists read from the file system. The "drives" of this
// system are the places a user starts from: the root, the home directory, and file systems
// mounted under /media and /mnt. A directory that cannot be read reads as empty.
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// dir and name joined by exactly one "/" (a root "/" keeps its single slash).
std::string JoinPath(std::string_view dir, std::string_view name);

// An absolute path without "." or ".." parts, repeated or trailing slashes ("/" stays "/").
// A relative path is taken from base.
std::string NormalizePath(std::string_view path, std::string_view base);

// The directories from the root down to path: "/", "/home", "/home/ann".
std::vector<std::string> PathChain(std::string_view path);

// Last part of a path ("/" for the root).
std::string PathLeaf(std::string_view path);

// Names of the subdirectories, or of the regular files matching patterns, sorted without
// regard to case. Names starting with "." are left out. Unreadable or missing: empty.
std::vector<std::string> ReadSubdirectories(const std::string& dir);
// With `endings`, also the files that match once one of them is taken off their names.
std::vector<std::string> ReadFiles(const std::string& dir, std::string_view patterns,
                                   const std::vector<std::string>& endings = {});

// Drives from the text of a mount table (as in /proc/self/mounts) and the home directory.
std::vector<std::string> DrivesFrom(std::string_view mountTable, std::string_view home);
// The drives of the running system.
std::vector<std::string> SystemDrives();
// The drive a path lies on: the longest drive that contains it, else "/".
std::string DriveOfPath(const std::vector<std::string>& drives, std::string_view path);

// The working directory of the program ("/" when it cannot be found).
std::string CurrentDirectory();

}  // namespace forms
