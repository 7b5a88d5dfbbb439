/*
 * Reads the engine's text into plain values and turns values back into short texts. SplitWords
 * cuts a line into views that point into the caller's buffer; ParseInfoLine walks these by keyword
 * and copies the moves out, so its result does not depend on the line staying alive. ScoreText and
 * SpeedText work on their own, from numbers alone.
 */
#include "engine/uci_info.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

// The word must be a number to its end and fit the type: "-35" is read, "12x" and "+5" are not. An
// empty word gives nothing, which covers a keyword that ends the line.
template <class Number>
std::optional<Number> ReadNumber(std::string_view word) {
    Number n{};
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, n);
    if (ec != std::errc() || p != end) return std::nullopt;
    return n;
}

// Words that begin a part of an info line; a move list ends at the first of them.
bool IsInfoKeyword(std::string_view w) {
    static constexpr std::string_view kKeywords[] = {
        "depth",  "seldepth", "time",    "nodes",   "pv",       "multipv", "score",
        "currmove", "currmovenumber", "hashfull", "nps", "tbhits", "sbhits", "cpuload",
        "string", "refutation", "currline", "wdl"};
    for (std::string_view k : kKeywords)
        if (w == k) return true;
    return false;
}

}  // namespace

// A carriage return counts as a blank, so lines ending in CR LF leave no stray character on their
// last word.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Checks the form only, not the board: "e2e5" passes, "0000" and "(none)" do not. The length test
// comes first because the characters are then read by index.
bool LooksLikeUciMove(std::string_view w) {
    if (w.size() != 4 && w.size() != 5) return false;
    auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    auto rank = [](char c) { return c >= '1' && c <= '8'; };
    if (!file(w[0]) || !rank(w[1]) || !file(w[2]) || !rank(w[3])) return false;
    return w.size() == 4 || w[4] == 'q' || w[4] == 'r' || w[4] == 'b' || w[4] == 'n';
}

std::optional<UciInfo> ParseInfoLine(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty() || words[0] != "info") return std::nullopt;
    UciInfo info;
    const std::size_t n = words.size();
    std::size_t i = 1;
    auto next = [&](std::size_t k) { return k < n ? words[k] : std::string_view(); };
    while (i < n) {
        const std::string_view key = words[i++];
        if (key == "depth") {
            info.depth = ReadNumber<int>(next(i));
            // Only a word that was read is skipped. In "depth nps 900" the depth stays absent, and
            // "nps" is then taken as the next keyword and gives 900.
            if (info.depth) ++i;
        } else if (key == "nps") {
            info.nps = ReadNumber<std::int64_t>(next(i));
            if (info.nps) ++i;
        } else if (key == "multipv") {
            info.multipv = ReadNumber<int>(next(i));
            if (info.multipv) ++i;
        } else if (key == "score") {
            const std::string_view kind = next(i);
            const std::optional<int> value = ReadNumber<int>(next(i + 1));
            if ((kind == "cp" || kind == "mate") && value) {
                UciScore s;
                s.mate = kind == "mate";
                s.value = *value;
                i += 2;
                while (next(i) == "lowerbound" || next(i) == "upperbound") {
                    s.bound = true;
                    ++i;
                }
                info.score = s;
            }
        } else if (key == "pv") {
            info.pv.clear();
            while (i < n && LooksLikeUciMove(words[i])) info.pv.emplace_back(words[i++]);
        } else if (key == "string") {
            break;  // the rest of the line is free text
        } else if (IsInfoKeyword(key)) {
            // A part this program does not show: its values run to the next keyword.
            while (i < n && !IsInfoKeyword(words[i])) ++i;
        }
        // Anything else is an unknown word and is skipped on its own.
    }
    return info;
}

std::string ScoreText(const UciScore& score, bool whiteToMove) {
    // Widened before negating, because the smallest int has no positive counterpart. With Black to
    // move, 34 becomes -34.
    const long long fromWhite = whiteToMove ? score.value : -static_cast<long long>(score.value);
    if (score.mate) return "#" + std::to_string(fromWhite);
    if (fromWhite == 0) return "0.00";
    // The sign is written apart from the digits: -20 / 100 is 0 and would lose the minus, whereas
    // this gives "-0.20".
    const long long magnitude = fromWhite < 0 ? -fromWhite : fromWhite;
    char text[32];
    std::snprintf(text, sizeof text, "%c%lld.%02lld", fromWhite < 0 ? '-' : '+', magnitude / 100,
                  magnitude % 100);
    return text;
}

std::string SpeedText(std::int64_t nps) {
    if (nps < 0) nps = 0;
    char text[32];
    // Thousands are cut, not rounded: 9999 gives "9999 N/s", 10000 gives "10 kN/s" and so does
    // 10999.
    if (nps < 10000)
        std::snprintf(text, sizeof text, "%lld N/s", static_cast<long long>(nps));
    else if (nps < 10000000)
        std::snprintf(text, sizeof text, "%lld kN/s", static_cast<long long>(nps / 1000));
    else
        std::snprintf(text, sizeof text, "%.1f MN/s", static_cast<double>(nps) / 1e6);
    return text;
}

}  // namespace engine
