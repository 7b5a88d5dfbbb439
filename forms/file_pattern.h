#pragma once
// File-name patterns of the file lists: "*" matches any run of characters, "?" exactly one,
// and several patterns may be joined by ";" ("*.pgn;*.txt"). Letters match without regard
// to case, so "*.PGN" also lists game.pgn; "*.*" matches every name, with a dot or without.
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// True when name matches one of the patterns. An empty pattern list matches every name.
bool MatchesFilePattern(std::string_view name, std::string_view patterns);

// True also when `name` matches once one of `endings` (".gz") is taken off its end, in any
// case: the list of a kind of file shows the same files packed.
bool MatchesFilePattern(std::string_view name, std::string_view patterns,
                        const std::vector<std::string>& endings);

// True when text holds a wildcard ("*" or "?").
bool IsFilePattern(std::string_view text);

}  // namespace forms
