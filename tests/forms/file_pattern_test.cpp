/*
 * Checks two functions on file name patterns. MatchesFilePattern takes semicolon-separated
 * patterns, where one match is enough and spaces around a pattern do not count; a list with no
 * pattern text matches. IsFilePattern tells a wildcard text from a plain name.
 */
#include "forms/file_pattern.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(FilePatternTest, WildcardsListsAndCase) {
    // "*sip*" has to retry: in "mississippi" the first "si" is followed by "s", so the star must
    // stretch to the second. "a*a*a" needs three letters, even with both stars empty.
    struct Case {
        const char* name;
        const char* patterns;
        bool match;
    } cases[] = {
        {"game.pgn", "*.pgn", true},
        {"game.PGN", "*.pgn", true},  // letters match in any case
        {"game.pgn", "*.PGN", true},
        {"game.pgn.bak", "*.pgn", false},
        {"pgn", "*.pgn", false},
        {"README", "*.*", true},  // every name, with a dot or without
        {"a.b", "?.?", true},
        {"ab.b", "?.?", false},
        {"\xC3\xA9.txt", "?.txt", true},  // "?" is one character, not one byte
        {"notes.txt", "*.pgn;*.txt", true},
        {"notes.txt", "*.pgn ; *.TXT", true},
        {"notes.doc", "*.pgn;*.txt", false},
        {"x", "", true},
        {"x", ";", true},
        {"aaa", "a*a*a", true},
        {"aa", "a*a*a", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*ppi", true},
        {"abc", "abc*", true},
        {"ab", "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
}

TEST(FilePatternTest, PatternIsTextWithWildcard) {
    EXPECT_TRUE(IsFilePattern("*.pgn"));
    EXPECT_TRUE(IsFilePattern("game?.pgn"));
    EXPECT_FALSE(IsFilePattern("game.pgn"));
}

}  // namespace
}  // namespace forms
