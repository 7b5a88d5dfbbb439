/*
 * Turns a command's FILE [GAME] arguments into an indexed PGN file and a range of game numbers.
 * OpenToolGames checks the arguments' form first, so a malformed game number is refused before the
 * file is indexed; whether the game exists can only be told afterwards, from the game count.
 */
#include "tool/indexed_pgn.h"

#include <cstdio>

#include "platform/quit_signals.h"

bool IndexPgnForTool(const std::string& path, IndexedPgn& out) {
    if (const platform::Status created = out.tempDir.Create(); !created) {
        std::fprintf(stderr, "annotrix-tool: %s\n", created.message.c_str());
        return false;
    }
    pgn::IndexOptions options;
    // Returns false once a signal is caught; the indexing then ends with stopped set.
    options.progress = [](const pgn::IndexProgress&) { return platform::QuitSignalCaught() == 0; };
    out.indexed = pgn::IndexPgnFile(path, out.pgnFile, out.tempDir.FilePath("ch-pgn.tmp"),
                                    out.index, options);
    if (out.indexed.stopped) return false;  // by a signal, which the tool reports
    if (!out.indexed.ok) {
        std::fprintf(stderr, "annotrix-tool: %s\n", out.indexed.message.c_str());
        return false;
    }
    if (!out.indexed.notice.empty())
        std::fprintf(stderr, "annotrix-tool: %s\n", out.indexed.notice.c_str());
    return true;
}

bool ParseGameNumber(const std::string& text, std::int64_t& number) {
    // Eighteen digits reach at most 999999999999999999, which fits in 64 bits, so the loop below
    // cannot overflow.
    if (text.empty() || text.size() > 18) return false;
    number = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        number = number * 10 + (ch - '0');
    }
    return number >= 1;
}

int OpenToolGames(const std::vector<std::string>& args, const char* usage, ToolGames& out) {
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    std::int64_t onlyGame = 0;
    if (args.size() == 2 && !ParseGameNumber(args[1], onlyGame)) {
        std::fprintf(stderr, "annotrix-tool: '%s' is not a game number\n", args[1].c_str());
        return 2;
    }
    if (!IndexPgnForTool(args[0], out.file)) return 1;
    const std::int64_t games = out.file.indexed.gameCount;
    // Without GAME onlyGame is still 0, a value ParseGameNumber refuses, so this test passes even
    // for a file with no games.
    if (onlyGame > games) {
        std::fprintf(stderr, "annotrix-tool: %s holds %lld games, not %lld\n", args[0].c_str(),
                     static_cast<long long>(games), static_cast<long long>(onlyGame));
        return 2;
    }
    // GAME 7 gives 7 to 7; no GAME in a file of 0 games gives 1 to 0, an empty range.
    out.first = onlyGame ? onlyGame : 1;
    out.last = onlyGame ? onlyGame : games;
    return 0;
}
