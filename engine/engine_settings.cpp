/*
 * Turns the texts of the settings into values an engine can be started with. Numbers go through
 * NumberOr, which replaces bad text with a default, and the command goes through SplitCommand, so
 * an unclosed quote is the one thing that makes the reading fail.
 */
#include "engine/engine_settings.h"

#include <charconv>

#include "platform/file_status.h"

namespace engine {
namespace {

int NumberOr(const std::optional<std::string>& text, int fallback, int low, int high) {
    if (!text) return fallback;
    int n = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    auto [p, ec] = std::from_chars(begin, end, n);
    // Nothing is clamped: with a range of 1 to 1024, "2000", "4x" and " 4" all give the fallback.
    if (ec != std::errc() || p != end || n < low || n > high) return fallback;
    return n;
}

}  // namespace

std::optional<std::vector<std::string>> SplitCommand(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Tells an empty word from no word: '' makes an empty argument, a run of blanks makes none.
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has no certain content, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            word.append(text.substr(i + 1, close - i - 1));
            // Left on the closing quote, which the loop steps over; what follows joins the same
            // word, so a'b c'd is the one word "ab cd".
            i = close;
            inWord = true;
        } else if (c == '"') {
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                if (text[j] == '\\' && j + 1 < text.size() && (text[j + 1] == '"' || text[j + 1] == '\\'))
                    ++j;
                word += text[j];
            }
            if (j >= text.size()) return std::nullopt;
            i = j;
            inWord = true;
        } else if (c == '\\' && i + 1 < text.size()) {
            // A backslash at the very end has no next character and is kept as a plain one by the
            // last branch.
            word += text[++i];
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

platform::Result<EngineSettings> ReadEngineSettings(const std::optional<std::string>& engine,
                                                    const std::optional<std::string>& threads,
                                                    const std::optional<std::string>& hashMb) {
    EngineSettings s;
    s.threads = NumberOr(threads, kDefaultThreads, 1, 1024);
    s.hashMb = NumberOr(hashMb, kDefaultHashMb, 1, 1 << 20);
    std::optional<std::vector<std::string>> words;
    if (engine) words = SplitCommand(*engine);
    if (engine && !words) {
        return platform::Failure{"The ENGINE setting has a quote that is not closed: " + *engine};
    }
    // A text of blanks splits into no words and so counts as unset.
    if (words && !words->empty()) {
        s.command = std::move(*words);
    } else {
        s.command = {platform::IsExecutable(kDefaultEngine) ? kDefaultEngine : "stockfish"};
    }
    return s;
}

int ReadEngineLines(const std::optional<std::string>& lines) {
    return NumberOr(lines, kDefaultLines, 1, kMostLines);
}

}  // namespace engine
