#include "core/configuration.h"

#include "core/leading_number.h"

#include <cerrno>
#include <cmath>
#include <map>
#include <optional>

#include "core/file_locations.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/file_access.h"
#include "platform/file_status.h"

namespace core {
namespace {

std::string_view Trim(std::string_view s) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The number at the start of the text ("12", "-1", "3.6 pieces"), rounded to the nearest
// integer; nothing when the text does not start with a number or the number is too large.
std::optional<int> SettingNumber(std::string_view s) {
    // Settings are written without blanks before a number; one there makes the value invalid.
    if (!s.empty() && (s[0] == ' ' || s[0] == '\t')) return std::nullopt;
    const std::optional<double> value = core::LeadingNumber(s);
    if (!value || std::abs(*value) > 1e9) return std::nullopt;
    return static_cast<int>(core::RoundedLeadingNumber(s, -1000000000, 1000000000));
}

// A slot number made of digits only, 1..9.
std::optional<int> SlotNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        if (n > kExportFileSlots) return std::nullopt;
    }
    if (n < 1) return std::nullopt;
    return n;
}

// Splits text into lines at CR LF, LF or CR.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Reads the whole file; fails with the reason it could not. Only a regular file is read, so a
// FIFO or a device in its place cannot hold up the start, and no real settings file comes
// near the size limit.
platform::Result<std::string> ReadWholeFile(const std::string& path) {
    platform::Result<std::string> bytes =
        platform::ReadSmallRegularFile(path, kMaxConfigurationBytes);
    if (!bytes) return platform::Failure{"Cannot read " + path + ": " + bytes.message};
    return bytes;
}

// Only a file that is plainly not there counts as missing; one that cannot be looked at is
// read, so the reason is reported and the file is never overwritten with defaults.
bool Missing(const std::string& path) {
    const int error = platform::StatusOf(path).error;
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace

Settings ParseConfiguration(std::string_view text) {
    Settings s;
    std::map<int, std::string> slots;  // slot number -> file, so any order rebuilds 1..9

    for (std::string_view line : Lines(text)) {
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key = platform::UpperAscii(Trim(line.substr(0, eq)));
        const std::string_view value = Trim(line.substr(eq + 1));

        if (key.compare(0, 10, "EXPORTFILE") == 0) {
            if (auto slot = SlotNumber(std::string_view(key).substr(10))) slots[*slot] = std::string(value);
            continue;
        }
        if (key == "DEFAULTPLAYER") {
            s.DefaultPlayer = value;
        } else if (key == "PGNSOURCEFILE") {
            s.PgnSourceFile = value;
        } else if (key == "PGNDIR") {
            s.PgnDirectory = value;
        } else if (key == "ENGINE") {
            s.Engine = std::string(value);
        } else if (key == "ENGINETHREADS") {
            s.EngineThreads = std::string(value);
        } else if (key == "ENGINEHASH") {
            s.EngineHash = std::string(value);
        } else if (key == "ENGINELINES") {
            s.EngineLines = std::string(value);
        } else if (key == "FIGURINE") {
            if (auto n = SettingNumber(value)) s.FigurineMode = *n;
        } else if (key == "FLIPBOARD") {
            if (auto n = SettingNumber(value)) s.BoardFlipped = *n != 0;
        } else {
            int* colour = key == "WHITEPIECECOLOR"    ? &s.WhitePieceColor
                          : key == "BLACKPIECECOLOR"  ? &s.BlackPieceColor
                          : key == "WHITESQUARECOLOR" ? &s.WhiteSquareColor
                          : key == "BLACKSQUARECOLOR" ? &s.BlackSquareColor
                          : key == "LASTMOVECOLOR"    ? &s.LastMoveColor
                          : key == "CHECKCOLOR"       ? &s.CheckColor
                                                      : nullptr;
            if (!colour) continue;
            if (auto n = SettingNumber(value); n && *n >= 0 && *n <= 15) *colour = *n;
        }
    }

    for (auto& [slot, file] : slots) s.ExportFiles.push_back(std::move(file));
    return s;
}

void ApplyColourRule(Settings& s) {
    if (s.WhitePieceColor + s.BlackPieceColor + s.WhiteSquareColor + s.BlackSquareColor != 0) return;
    s.WhitePieceColor = 12;
    s.BlackPieceColor = 0;
    s.WhiteSquareColor = 15;
    s.BlackSquareColor = 11;
}

std::string ConfigurationText(const Settings& s) {
    std::string out;
    auto line = [&out](std::string_view key, std::string_view value) {
        out.append(key).append("=").append(value).append("\r\n");
    };
    line("DEFAULTPLAYER", s.DefaultPlayer.empty() ? kDefaultPlayerName : s.DefaultPlayer);
    line("PGNSOURCEFILE", s.PgnSourceFile);
    line("PGNDIR", s.PgnDirectory);
    line("WHITEPIECECOLOR", std::to_string(s.WhitePieceColor));
    line("BLACKPIECECOLOR", std::to_string(s.BlackPieceColor));
    line("WHITESQUARECOLOR", std::to_string(s.WhiteSquareColor));
    line("BLACKSQUARECOLOR", std::to_string(s.BlackSquareColor));
    line("FIGURINE", std::to_string(s.FigurineMode));
    for (size_t i = 0; i < s.ExportFiles.size(); ++i) {
        line("EXPORTFILE" + std::to_string(i + 1), s.ExportFiles[i]);
    }
    line("FLIPBOARD", s.BoardFlipped ? "1" : "0");
    line("LASTMOVECOLOR", std::to_string(s.LastMoveColor));
    line("CHECKCOLOR", std::to_string(s.CheckColor));
    if (s.Engine) line("ENGINE", *s.Engine);
    if (s.EngineThreads) line("ENGINETHREADS", *s.EngineThreads);
    if (s.EngineHash) line("ENGINEHASH", *s.EngineHash);
    if (s.EngineLines) line("ENGINELINES", *s.EngineLines);
    return out;
}

ConfigurationReadResult ReadConfiguration(const std::string& path, const std::string& seedPath) {
    ConfigurationReadResult result;
    if (!Missing(path)) {
        const platform::Result<std::string> bytes = ReadWholeFile(path);
        result.message = bytes.message;
        if (bytes) result.settings = ParseConfiguration(bytes.value);
    } else {
        if (!Missing(seedPath)) {
            const platform::Result<std::string> seed = ReadWholeFile(seedPath);
            if (seed) result.settings = ParseConfiguration(seed.value);
        }
        const platform::Status written = WriteConfiguration(result.settings, path);
        result.message = written.message;
        result.created = written.ok;
    }
    ApplyColourRule(result.settings);
    return result;
}

platform::Status WriteConfiguration(Settings& settings, const std::string& path) {
    if (settings.DefaultPlayer.empty()) settings.DefaultPlayer = kDefaultPlayerName;
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        const platform::Status made = platform::MakeDirectories(path.substr(0, slash));
        if (!made) return made;
    }
    return platform::ReplaceFileAtomically(path, ConfigurationText(settings));
}

}  // namespace core
