// annotrix-tool: the program's core from the command line, for checks and scripts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/allocator_limits.h"
#include "platform/quit_signals.h"
#include "tool/commands.h"

namespace {

void PrintUsage(std::FILE* to) {
    std::fputs(
        "usage: annotrix-tool perft FEN DEPTH [--divide]\n"
        "       annotrix-tool index FILE\n"
        "       annotrix-tool fens FILE [GAME]\n"
        "       annotrix-tool revise FILE GAME [--anyway]\n"
        "       annotrix-tool export FILE OUT\n"
        "       annotrix-tool tree FILE [GAME]\n"
        "       annotrix-tool annotate IN OUT [--nodes N | --movetime MS] [--engines P]\n"
        "                     [--games A-B] [--engine CMD] [--resume]\n"
        "       annotrix-tool explore FILE [FEN]\n",
        to);
}

int RunCommand(const std::string& command, const std::vector<std::string>& args) {
    if (command == "perft") return RunPerftCommand(args);
    if (command == "index") return RunIndexCommand(args);
    if (command == "fens") return RunFensCommand(args);
    if (command == "revise") return RunReviseCommand(args);
    if (command == "export") return RunExportCommand(args);
    if (command == "tree") return RunTreeCommand(args);
    if (command == "annotate") return RunAnnotateCommand(args);
    if (command == "explore") return RunExploreCommand(args);
    if (command == "--help" || command == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    std::fprintf(stderr, "annotrix-tool: unknown command '%s'\n", command.c_str());
    PrintUsage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::LimitAllocatorCaching();
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    // A signal to end stops the command at its next safe point; by the time it returns, its
    // temporary directory is gone and a revision it had begun is complete or undone.
    platform::CatchQuitSignals();
    const int status = RunCommand(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    if (const int signal = platform::QuitSignalCaught(); signal != 0) {
        std::fprintf(stderr, "annotrix-tool: stopped by signal %d (%s)\n", signal, strsignal(signal));
        return platform::StatusForSignal(signal);
    }
    return status;
}
