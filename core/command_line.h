#pragma once
// The command line names at most one PGN file: everything after the program's name, leading
// blanks removed, blanks inside kept, letters left as typed (file names are case sensitive).
// "--help" and "--version" are options only when no file of that name exists.
#include <functional>
#include <string>
#include <vector>

namespace core {

enum class StartAction {
    Nothing,   // no name, or a name that does not exist: start with an empty game
    OpenFile,  // open `fileName`
    ShowHelp,  // print the usage text and exit
    ShowVersion,
};

struct CommandLineDecision {
    StartAction action = StartAction::Nothing;
    std::string fileName;  // the name as given, for OpenFile
};

// The text after the program's name, rebuilt from the argument words with one blank between.
std::string CommandLineText(const std::vector<std::string>& arguments);

// Decides what to do with the command-line text; `fileExists` says whether a name is a file.
CommandLineDecision DecideCommandLine(const std::string& text,
                                      const std::function<bool(const std::string&)>& fileExists);

// `fileExists` for the real file system: the name exists and is not a directory.
bool CommandLineFileExists(const std::string& name);

std::string UsageText(const std::string& programName);
std::string VersionText();

}  // namespace core
