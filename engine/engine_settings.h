#pragma once
// Which engine to run and how: the ENGINE, ENGINETHREADS and ENGINEHASH settings read into a
// program with its arguments and two numbers. The command is split into words here, the way
// a shell would split plain words and quotes, but no shell ever sees it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace engine {

// Where Debian's stockfish package puts the engine; used when ENGINE is not set.
inline constexpr const char* kDefaultEngine = "/usr/games/stockfish";
inline constexpr int kDefaultThreads = 1;
inline constexpr int kDefaultHashMb = 64;
inline constexpr int kDefaultLines = 1;
inline constexpr int kMostLines = 3;

struct EngineSettings {
    std::vector<std::string> command;  // program, then its arguments
    int threads = kDefaultThreads;
    int hashMb = kDefaultHashMb;
};

// Splits a command into words: blanks separate them, '...' keeps everything inside as it is,
// "..." keeps it too except that \" and \\ stand for " and \, and a backslash outside quotes
// takes the next character as it is. Nothing when a quote is not closed.
std::optional<std::vector<std::string>> SplitCommand(std::string_view text);

// The settings as the program uses them: an absent or empty ENGINE means the Debian engine
// (or "stockfish" on the PATH where that is not installed); a thread count or hash size that
// is not a whole number in range means its default. Fails when ENGINE has a quote that is not
// closed.
platform::Result<EngineSettings> ReadEngineSettings(const std::optional<std::string>& engine,
                                                    const std::optional<std::string>& threads,
                                                    const std::optional<std::string>& hashMb);

// The ENGINELINES setting: a whole number 1 to kMostLines, otherwise kDefaultLines.
int ReadEngineLines(const std::optional<std::string>& lines);

}  // namespace engine
