#pragma once
// The multiple export: every game of the open PGN file that meets the selection criteria is
// appended, as PGN, to the export file.
//
// Each matching game becomes one record: its tag lines, an empty line, its movetext cut into
// lines, an empty line and one more line end (so two empty lines stand between games). The
// export always appends, whatever the export dialog's other choices say.
//
// The file is never left half written. Records are appended in pieces of whole records; after
// every piece the length of the file is known to end on a record. When a write fails (disk
// full, I/O error) the file is cut back to the end of the last whole record, so it holds its
// old content followed by whole games only, and the message names the file, the reason and how
// many games were written. A Cancel stops between two games: the games written stay, the file
// is flushed to disk and closed normally. A finished export is flushed to disk (fsync) before
// it is reported done.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/append_file.h"
#include "export/selection_criteria.h"
#include "pgn/line_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace exporting {

struct BatchProgress {
    std::int64_t gameNumber = 0;  // the game just loaded (for the game scroll bar)
    std::int64_t gameCount = 0;   // games in the file
    std::int64_t exported = 0;    // games that matched so far (for lblExportCtr)
};
// Called while a batch runs, at most once per interval; returning false is Cancel.
using BatchProgressFn = std::function<bool(const BatchProgress&)>;

struct MultipleExportOptions {
    // The line end of every line written: the PGN file's own (CR LF for none).
    pgn::PgnLineEnding lineEnding = pgn::kLineEndingNone;
    bool analysisMode = false;                             // writes Setup and FEN tags
    BatchProgressFn progress;                              // may be empty
    std::chrono::milliseconds progressInterval{100};       // 0: called for every game
    std::size_t pieceSize = 1 << 20;                       // bytes gathered before each write
    int threads = 0;                                       // games tested at once; 0: one per core
};

struct MultipleExportResult {
    // The export file could not be opened: nothing was done, and the recent-export list is
    // not to be updated. `message` is the file name and " is not a valid file".
    bool opened = false;
    // Every game was tested (or Cancel stopped the loop) and every record reached the file.
    bool ok = false;
    bool cancelled = false;
    std::int64_t exported = 0;  // games whose records are in the file
    std::int64_t lastGame = 0;  // the last game loaded, for the window to show; 0 when none
    std::string message;        // the failure, naming the file; empty when ok
    // Games whose score had an error (tested on the positions that could be replayed).
    std::int64_t scoreErrors = 0;
    std::vector<std::int64_t> scoreErrorGames;  // the first few of them
    std::string scoreErrorSummary;              // the closing message about them, or empty
};

// The count as lblExportCtr shows it: one blank and the decimal number (" 12").
std::string ExportCounterText(std::int64_t exported);

// "<name> is not a valid file"
std::string NotAValidFileMessage(const std::string& fileName);

// The export file name as typed: leading and trailing blanks removed, letter case kept.
std::string ExportFileName(const std::string& typed);

// Runs the multiple export of every game indexed in `index` into the file named `exportFile`
// (see ExportFileName), opened for appending and created when absent.
MultipleExportResult ExportMultiple(const std::string& exportFile, const SelectionCriteria& criteria,
                                    const platform::ByteFile& pgnFile,
                                    const platform::RecordFile& index,
                                    const MultipleExportOptions& options);

// The same over an output already open; `fileName` names it in the messages.
MultipleExportResult ExportMultipleTo(platform::AppendOutput& output, const std::string& fileName,
                                      const SelectionCriteria& criteria,
                                      const platform::ByteFile& pgnFile,
                                      const platform::RecordFile& index,
                                      const MultipleExportOptions& options);

}  // namespace exporting
