/*
 * Pins how the text after the program's name becomes a start action: open a file, show the
 * version, show the help or do nothing. The decision asks a function it is given whether a file
 * exists, so the tests can run it on a fixed set of names; the real file check is tested apart, on
 * the fixture directory. Argument words are joined into one text first, which is why a name with
 * blanks needs no quotes.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

using core::StartAction;

TEST(CommandLine, OneNameBlanksIncludedCaseKept) {
    // "a  b.pgn " has two blanks inside and one at its end. The text "  a  b.pgn " finds it only
    // if the leading blanks alone are dropped.
    const std::set<std::string> files = {"games.pgn", "My Games.pgn", "--help", "Mixed.PGN", "a  b.pgn "};
    const auto exists = [&](const std::string& n) { return files.count(n) > 0; };
    struct Case {
        std::string text;
        StartAction action;
        std::string fileName;
    };
    const Case cases[] = {
        {"", StartAction::Nothing, ""},
        {"   ", StartAction::Nothing, ""},
        {"games.pgn", StartAction::OpenFile, "games.pgn"},
        {"   games.pgn", StartAction::OpenFile, "games.pgn"},
        {"My Games.pgn", StartAction::OpenFile, "My Games.pgn"},
        {"Mixed.PGN", StartAction::OpenFile, "Mixed.PGN"},
        {"mixed.pgn", StartAction::Nothing, ""},       // names are case sensitive, never changed
        {"missing.pgn", StartAction::Nothing, ""},     // a missing file is ignored silently
        {"  a  b.pgn ", StartAction::OpenFile, "a  b.pgn "},
        {"--help", StartAction::OpenFile, "--help"},   // a file of that name wins
        {"--version", StartAction::ShowVersion, ""},
        {"  --version", StartAction::ShowVersion, ""},
        {"--version x", StartAction::Nothing, ""},
    };
    for (const auto& c : cases) {
        const auto d = core::DecideCommandLine(c.text, exists);
        EXPECT_EQ(d.action, c.action) << "[" << c.text << "]";
        EXPECT_EQ(d.fileName, c.fileName) << "[" << c.text << "]";
    }
    // With no file of that name, "--help" is the option again.
    const auto none = [](const std::string&) { return false; };
    EXPECT_EQ(core::DecideCommandLine("--help", none).action, StartAction::ShowHelp);
}

TEST(CommandLine, ArgumentWordsJoinIntoOneText) {
    EXPECT_EQ(core::CommandLineText({}), "");
    EXPECT_EQ(core::CommandLineText({"My", "Games.pgn"}), "My Games.pgn");
    EXPECT_EQ(core::CommandLineText({"one name with blanks.pgn"}), "one name with blanks.pgn");
}

TEST(CommandLine, RealFileSystemCountsFilesNotDirectories) {
    EXPECT_TRUE(core::CommandLineFileExists(ANNOTRIX_FIXTURES "/do-zeza-messy.ini"));
    // The directory exists and still must give false, so a plain test for existence would not do.
    EXPECT_FALSE(core::CommandLineFileExists(ANNOTRIX_FIXTURES));
    EXPECT_FALSE(core::CommandLineFileExists(ANNOTRIX_FIXTURES "/no such file.pgn"));
}

TEST(CommandLine, UsageAndVersionTexts) {
    EXPECT_NE(core::UsageText("annotrix").find("Usage: annotrix [FILE.pgn]"), std::string::npos);
    // The program's name and a version number of three parts, on one line.
    EXPECT_TRUE(std::regex_match(core::VersionText(), std::regex("Annotrix [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << core::VersionText();
}

}  // namespace
