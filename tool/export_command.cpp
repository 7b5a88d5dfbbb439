// annotrix-tool export FILE OUT: the multiple export with no criterion on, as the Export
// window runs it: every game of FILE is appended to OUT (created when absent) as a PGN record.
// Prints "exported<TAB>N" on success; the closing note about games whose score had errors,
// if any, goes to standard error, as the program shows it after the export.
#include <cstdio>
#include <string>
#include <vector>

#include "export/multiple_export.h"
#include "export/selection_criteria.h"
#include "platform/quit_signals.h"
#include "tool/commands.h"
#include "tool/escaped_text.h"
#include "tool/indexed_pgn.h"

int RunExportCommand(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fputs("usage: annotrix-tool export FILE OUT\n", stderr);
        return 2;
    }
    IndexedPgn file;
    if (!IndexPgnForTool(args[0], file)) return 1;

    const exporting::SelectionCriteria everyGame;
    exporting::MultipleExportOptions options;
    options.lineEnding = file.indexed.lineEnding;
    // A signal stops it as Cancel would: the records already written stay complete.
    options.progress = [](const exporting::BatchProgress&) { return platform::QuitSignalCaught() == 0; };
    const exporting::MultipleExportResult r =
        exporting::ExportMultiple(args[1], everyGame, file.pgnFile, file.index, options);
    if (platform::QuitSignalCaught() != 0) return 1;
    if (!r.ok) {
        std::fprintf(stderr, "annotrix-tool: %s\n", Escaped(r.message).c_str());
        return 1;
    }
    if (!r.scoreErrorSummary.empty()) {
        std::fprintf(stderr, "annotrix-tool: %s\n", Escaped(r.scoreErrorSummary).c_str());
    }
    std::printf("exported\t%lld\n", static_cast<long long>(r.exported));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
