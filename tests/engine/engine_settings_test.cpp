/*
 * Checks how the engine's settings, given as text, become values: a command split into words,
 * thread and hash numbers, and a line count. Unusable numbers fall back to defaults, while a quote
 * left open is refused. The tables print the input text with a mismatch, which identifies the
 * broken case.
 */
#include "engine/engine_settings.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

TEST(SplitCommand, WordsAndQuotesWithoutAShell) {
    struct Case {
        const char* text;
        // nullopt stands for a quote left open; empty text gives an empty list instead.
        std::optional<Words> words;
    };
    const Case cases[] = {
        {"/usr/games/stockfish", Words{"/usr/games/stockfish"}},
        {"  engine   --uci\t-x  ", Words{"engine", "--uci", "-x"}},
        {"'/opt/My Engines/e' \"a b\" c\\ d", Words{"/opt/My Engines/e", "a b", "c d"}},
        {"e \"say \\\"hi\\\"\" ''", Words{"e", "say \"hi\"", ""}},
        // Shell syntax is only text here.
        {"e; rm -rf $HOME | cat > x", Words{"e;", "rm", "-rf", "$HOME", "|", "cat", ">", "x"}},
        {"e 'open", std::nullopt},
        {"e \"open", std::nullopt},
        {"", Words{}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::SplitCommand(c.text), c.words) << c.text;
}

TEST(ReadEngineSettings, DefaultsAndBadValues) {
    const auto plain = engine::ReadEngineSettings(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(plain.ok);
    // Only the word count is pinned, so another one-word default passes; the fallback check below
    // compares with this command.
    ASSERT_EQ(plain.value.command.size(), 1u);
    EXPECT_EQ(plain.value.threads, 1);
    EXPECT_EQ(plain.value.hashMb, 64);

    const auto set = engine::ReadEngineSettings("my-engine -q", "4", "256");
    ASSERT_TRUE(set.ok);
    EXPECT_EQ(set.value.command, (Words{"my-engine", "-q"}));
    EXPECT_EQ(set.value.threads, 4);
    EXPECT_EQ(set.value.hashMb, 256);

    // Each unusable value is replaced by its default and the result stays ok: "-5" gives 64.
    const auto bad = engine::ReadEngineSettings("", "many", "-5");
    ASSERT_TRUE(bad.ok);
    EXPECT_EQ(bad.value.command, plain.value.command);
    EXPECT_EQ(bad.value.threads, 1);
    EXPECT_EQ(bad.value.hashMb, 64);

    const auto unclosed = engine::ReadEngineSettings("'engine", std::nullopt, std::nullopt);
    EXPECT_FALSE(unclosed.ok);
    EXPECT_NE(unclosed.message.find("quote"), std::string::npos);
}

}  // namespace

TEST(ReadEngineLines, OneToThreeElseOne) {
    // Out of range gives 1, not the nearest bound: "4" does not become 3.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {std::nullopt, 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 1}, {"0", 1}, {"two", 1}, {"", 1},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(engine::ReadEngineLines(text), lines) << text.value_or("(none)");
}
