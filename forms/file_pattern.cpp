/*
 * Decides whether a file name fits a list of wildcard patterns. The list is split at ";" and each
 * trimmed part goes to MatchOne until one fits; the form with endings first tries the whole name,
 * then the name with one ending removed. Matching goes by display cells, so "?" takes a whole
 * character even when it has several bytes.
 */
#include "forms/file_pattern.h"

#include "forms/text_wrap.h"

namespace forms {

namespace {

// Folds A to Z only; other letters must agree in case.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Does the character (one display cell) at name[n] equal the pattern character at pat[p]?
bool SameCell(std::string_view name, std::size_t n, int nLen, std::string_view pat,
              std::size_t p, int pLen) {
    if (nLen != pLen) return false;
    for (int i = 0; i < nLen; ++i)
        if (Lower(name[n + i]) != Lower(pat[p + i])) return false;
    return true;
}

// Wildcard match with one backtrack point: the position after the latest "*".
bool MatchOne(std::string_view name, std::string_view pat) {
    // Taken literally, "*.*" would demand a dot and miss names such as "README".
    if (pat == "*.*") return true;
    const TextEncoding nameEncoding = DetectTextEncoding(name);
    const TextEncoding patEncoding = DetectTextEncoding(pat);
    std::size_t n = 0, p = 0;
    std::size_t starPat = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        const int nLen = CellLength(name, n, nameEncoding);
        if (p < pat.size() && pat[p] == '*') {
            // Notes where to resume: the pattern after the star, and the name where the star has
            // so far swallowed nothing. For "a.b.pgn" and "*.pgn", the try at the first dot fails
            // on "b", and later tries reach the second dot, where the rest fits.
            starPat = ++p;
            starName = n;
            continue;
        }
        if (p < pat.size()) {
            const int pLen = CellLength(pat, p, patEncoding);
            if (pat[p] == '?' || SameCell(name, n, nLen, pat, p, pLen)) {
                n += nLen;
                p += pLen;
                continue;
            }
        }
        if (starPat == std::string_view::npos) return false;
        // Let the last "*" swallow one more character and try again.
        p = starPat;
        // Steps by a whole cell, so a new try does not begin inside a character of several bytes.
        starName += CellLength(name, starName, nameEncoding);
        n = starName;
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    // Stars left over match nothing, so "game*" fits "game"; "game?" does not, as its "?" still
    // wants a character.
    return p == pat.size();
}

}  // namespace

bool MatchesFilePattern(std::string_view name, std::string_view patterns) {
    bool anyPattern = false;
    while (true) {
        const std::size_t semi = patterns.find(';');
        const std::string_view one = Trim(patterns.substr(0, semi));
        if (!one.empty()) {
            anyPattern = true;
            if (MatchOne(name, one)) return true;
        }
        if (semi == std::string_view::npos) break;
        patterns.remove_prefix(semi + 1);
    }
    // Blank parts do not count as patterns: "" and " ; " match every name, while "*.pgn;" still
    // means only "*.pgn".
    return !anyPattern;
}

bool MatchesFilePattern(std::string_view name, std::string_view patterns,
                        const std::vector<std::string>& endings) {
    if (MatchesFilePattern(name, patterns)) return true;
    for (const std::string& ending : endings) {
        // The name must be longer than the ending, so something is left to match: ".gz" alone is
        // not taken as a packed file.
        if (name.size() <= ending.size()) continue;
        const std::string_view tail = name.substr(name.size() - ending.size());
        bool same = true;
        for (std::size_t i = 0; i < tail.size() && same; ++i) same = Lower(tail[i]) == Lower(ending[i]);
        // Only one ending comes off. With ".gz" and "*.pgn", "game.pgn.gz" is tested as "game.pgn"
        // and fits.
        if (same && MatchesFilePattern(name.substr(0, name.size() - ending.size()), patterns))
            return true;
    }
    return false;
}

bool IsFilePattern(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace forms
