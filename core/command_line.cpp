/*
 * Turns the words after the program's name into one decision: open a file, show a text, or start
 * empty. CommandLineText joins the words and DecideCommandLine judges the result, asking about
 * files through a callback so that it does not touch the file system itself.
 */
#include "core/command_line.h"

#include "platform/file_status.h"

#ifndef ANNOTRIX_VERSION
#define ANNOTRIX_VERSION "unknown"
#endif

namespace core {

std::string CommandLineText(const std::vector<std::string>& arguments) {
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The words "my" and "game.pgn" become "my game.pgn", one name.
        if (i > 0) text += ' ';
        text += arguments[i];
    }
    return text;
}

CommandLineDecision DecideCommandLine(const std::string& text,
                                      const std::function<bool(const std::string&)>& fileExists) {
    const auto first = text.find_first_not_of(" \t");
    // Without this return, substr would throw on an empty or all-blank text.
    if (first == std::string::npos) return {};
    const std::string name = text.substr(first);
    if (fileExists(name)) return {StartAction::OpenFile, name};
    // The whole text must match, so "--help x" is no option and, unless such a file exists, starts
    // an empty game.
    if (name == "--help") return {StartAction::ShowHelp, {}};
    if (name == "--version") return {StartAction::ShowVersion, {}};
    return {};
}

bool CommandLineFileExists(const std::string& name) {
    return platform::IsNonDirectory(name);
}

std::string UsageText(const std::string& programName) {
    return "Usage: " + programName + " [FILE.pgn]\n"
           "Read, annotate, enter and publish the chess games of a PGN file.\n"
           "The whole rest of the command line is one file name, blanks included.\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n";
}

std::string VersionText() { return std::string("Annotrix ") + ANNOTRIX_VERSION + "\n"; }

}  // namespace core
