#pragma once
// The subcommands of annotrix-tool. Each returns the process exit code.
#include <string>
#include <vector>

int RunPerftCommand(const std::vector<std::string>& args);  // perft FEN DEPTH [--divide]
int RunIndexCommand(const std::vector<std::string>& args);  // index FILE
int RunFensCommand(const std::vector<std::string>& args);   // fens FILE [GAME]
int RunReviseCommand(const std::vector<std::string>& args); // revise FILE GAME [--anyway]
int RunExportCommand(const std::vector<std::string>& args); // export FILE OUT
int RunTreeCommand(const std::vector<std::string>& args);   // tree FILE [GAME]
int RunAnnotateCommand(const std::vector<std::string>& args); // annotate IN OUT [options]
int RunExploreCommand(const std::vector<std::string>& args); // explore FILE [FEN]
