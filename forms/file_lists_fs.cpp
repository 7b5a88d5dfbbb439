/*
 * Turns directory contents and the mount table into sorted name lists, and works on paths as text.
 * The path functions touch no disk: NormalizePath brings a path into the plain absolute form that
 * PathChain, PathLeaf and DriveOfPath count on, so it has to run before them. ReadSubdirectories
 * and ReadFiles share one reader and differ in the test they hand it. SystemDrives gathers the
 * home directory and mount table, and DrivesFrom makes the list from these texts alone.
 */
#include "forms/file_lists_fs.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "forms/file_pattern.h"
#include "platform/directory_listing.h"
#include "platform/file_status.h"

namespace forms {

// Slashes at the start of name are dropped, so name cannot replace dir. An empty dir counts as the
// root: "" and "a" give "/a".
std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// Works on the text alone, so ".." removes the part written before it, even where that part is a
// symbolic link. From base "/home/ann", "../bob/./x/" gives "/home/bob/x".
std::string NormalizePath(std::string_view path, std::string_view base) {
    std::string whole = !path.empty() && path.front() == '/' ? std::string(path)
                                                             : JoinPath(base, path);
    // The parts are views into whole, which therefore must stay unchanged until out is built.
    std::vector<std::string_view> parts;
    std::string_view rest = whole;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped, so "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

// Expects a normalized path. Each slash after the first, and the end of the text, closes one
// entry: "/home/ann" gives "/home" at i = 5 and "/home/ann" at i = 9. A doubled or trailing slash
// would add an entry twice, once with a slash at its end.
std::vector<std::string> PathChain(std::string_view path) {
    std::vector<std::string> chain{"/"};
    std::string sofar;
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            sofar = std::string(path.substr(0, i));
            if (sofar != "/" && !sofar.empty()) chain.push_back(sofar);
        }
    }
    return chain;
}

std::string PathLeaf(std::string_view path) {
    if (path == "/" || path.empty()) return "/";
    const std::size_t slash = path.rfind('/');
    // A trailing slash would leave an empty name here, so the path has to come without one.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
    // Folds only A to Z; bytes of other letters compare by value, whatever the locale.
    const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    const bool less = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    return less || (!greater && a < b);  // names differing only in case: a fixed order
}

// keep receives the full path, for questions to the file system, and the bare name, for pattern
// tests. Only bare names are returned.
template <typename Keep>
std::vector<std::string> ReadNames(const std::string& dir, Keep keep) {
    std::vector<std::string> names;
    for (const std::string& name : platform::DirectoryEntryNames(dir)) {
        // Leaves out "." and ".." along with the hidden names.
        if (name.empty() || name.front() == '.') continue;
        if (keep(JoinPath(dir, name), name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

// Mount points in /proc/self/mounts write blanks and the like as octal escapes ("\040").
std::string UnescapeMountPoint(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte. "\040" becomes 0 * 64 + 4 *
        // 8 + 0 = 32, a blank. A backslash without three such digits is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 +
                                     (s[i + 3] - '0'));
            // With the loop's own step this passes all four characters of the escape.
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool Contains(std::string_view drive, std::string_view path) {
    // The root needs its own case: the slash test below would look at the "h" of "/home" and
    // refuse it.
    if (drive == "/") return !path.empty() && path.front() == '/';
    // The prefix must end at a part boundary, so "/media" contains "/media/x" but not "/media2".
    return path.substr(0, drive.size()) == drive &&
           (path.size() == drive.size() || path[drive.size()] == '/');
}

}  // namespace

std::vector<std::string> ReadSubdirectories(const std::string& dir) {
    return ReadNames(dir, [](const std::string& full, const std::string&) {
        return platform::IsDirectory(full);
    });
}

std::vector<std::string> ReadFiles(const std::string& dir, std::string_view patterns,
                                   const std::vector<std::string>& endings) {
    return ReadNames(dir, [patterns, &endings](const std::string& full, const std::string& name) {
        // The name is tested first, so the file system is asked only about names that match.
        return MatchesFilePattern(name, patterns, endings) && platform::IsRegularFile(full);
    });
}

// The order is the root, home, then the mount points sorted by byte value. DriveListBox can show
// them as they come.
std::vector<std::string> DrivesFrom(std::string_view mountTable, std::string_view home) {
    std::vector<std::string> drives{"/"};
    const std::string homeDir = home.empty() ? "" : NormalizePath(home, "/");
    if (!homeDir.empty() && homeDir != "/") drives.push_back(homeDir);
    std::vector<std::string> mounted;
    std::istringstream in{std::string(mountTable)};
    std::string device, point;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        // Fields are split before unescaping; the other way round, a mount point with a blank in
        // its name would be cut in two. Lines with fewer than two fields are skipped.
        if (!(fields >> device >> point)) continue;
        const std::string dir = UnescapeMountPoint(point);
        if (Contains("/media", dir) || Contains("/mnt", dir)) {
            if (dir != "/media" && dir != "/mnt") mounted.push_back(dir);
        }
    }
    std::sort(mounted.begin(), mounted.end());
    for (const std::string& m : mounted)
        if (std::find(drives.begin(), drives.end(), m) == drives.end()) drives.push_back(m);
    return drives;
}

std::vector<std::string> SystemDrives() {
    const char* home = std::getenv("HOME");
    // getenv gives null when HOME is unset, and a std::string must not be built from null.
    std::string homeDir = home ? home : "";
    if (!homeDir.empty() && !platform::IsDirectory(homeDir)) homeDir.clear();
    return DrivesFrom(platform::MountTableText(), homeDir);
}

// With "/", "/home/ann" and "/media/x", the path "/home/ann/games" gives "/home/ann" and
// "/home/bob" gives "/". The root is the answer even when drives is empty.
std::string DriveOfPath(const std::vector<std::string>& drives, std::string_view path) {
    std::string best = "/";
    for (const std::string& d : drives)
        if (Contains(d, path) && d.size() > best.size()) best = d;
    return best;
}

std::string CurrentDirectory() {
    const std::string working = platform::WorkingDirectory();
    return working.empty() ? "/" : NormalizePath(working, "/");
}

}  // namespace forms
