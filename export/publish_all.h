#pragma once
// Publish All: every game of the open PGN file appended to the publishing file, each as the
// line "Game" and its number (" 7 ") followed by the game's published text, and the two list
// files beside it (ECO list .OPX and player list .PLX) written anew.
//
// The games are read from the file through its index and replayed without a window; the
// window loads the last game afterwards. A game whose score has an error is published up to
// the error, its text ending with the replay's message, and the run goes on; the closing note
// says how many games had errors and names the first few.
//
// Nothing is ever left half written. The text is appended in pieces; the list files are
// written to temporary files and put in place only at the end. When a write or read fails
// (disk full, I/O error, the PGN file changed), the publishing file is cut back to its old
// length and the list files keep their old content: the command leaves no trace, and the
// message names the file and the reason. A Cancel stops between two games: the games
// published so far stay in the publishing file and the list files hold exactly those games.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/append_file.h"
#include "export/multiple_export.h"
#include "export/publish_lists.h"
#include "platform/staged_file.h"
#include "pgn/line_reader.h"
#include "platform/byte_file.h"
#include "platform/record_file.h"

namespace exporting {

struct PublishAllOptions {
    // Called at most once per interval after a game was published; returning false is Cancel.
    // `exported` counts the games published so far.
    BatchProgressFn progress;
    std::chrono::milliseconds progressInterval{100};  // 0: called for every game
    std::size_t pieceSize = 1 << 20;                  // bytes gathered before each write
    int threads = 0;                                  // games replayed at once; 0: one per core
};

struct PublishAllResult {
    // The publishing file and both list files could be opened. When false nothing was touched
    // and `message` is "<name> is not a valid file" for the one that failed (empty when the
    // name was empty: the command just ends).
    bool opened = false;
    // Every game was published (or Cancel stopped the run) and all three files are complete.
    bool ok = false;
    bool cancelled = false;
    std::int64_t published = 0;  // games whose text is in the publishing file
    std::int64_t lastGame = 0;   // the last game loaded, for the window to show; 0 when none
    std::string message;         // the failure, naming the file; empty when ok
    std::int64_t scoreErrors = 0;
    std::vector<std::int64_t> scoreErrorGames;  // the first few of them
    std::string scoreErrorSummary;              // the closing note about them, or empty
    std::string fileName;                       // the publishing file, blanks around it removed
    ListFileNames lists;                        // the list files' names
};

// The window, after the run: loads `lastGame` and shows its first position (CurrentPly 1);
// shows `message` when not ok, then `scoreErrorSummary` when not empty; and when ok or
// cancelled keeps `fileName` as PublishFileName and, when the export-file box shows another
// text, puts it there and at the top of the recent-export list. While the run goes on, every
// control but Cancel is disabled and the progress callback refreshes the game scroll bar.

// Publishes every game indexed in `index` into `typedName` (leading and trailing blanks
// removed, letter case kept), opened for appending and created when absent; the list files
// are named by ListFileNamesFor. A name whose list file would be the publishing file itself
// (a name ending in ".PLX" or ".OPX") is refused before any file is touched.
PublishAllResult PublishAll(const std::string& typedName, const platform::ByteFile& pgnFile,
                            const platform::RecordFile& index,
                            const PublishAllOptions& options = {});

// The same over outputs already open; the names only name them in the messages. The staged
// list outputs are committed at the end of a run that succeeded or was cancelled, and
// discarded after a failure.
PublishAllResult PublishAllTo(platform::AppendOutput& book, const std::string& bookName,
                              platform::StagedOutput& ecoList, platform::StagedOutput& playerList,
                              const ListFileNames& lists, const platform::ByteFile& pgnFile,
                              const platform::RecordFile& index,
                              const PublishAllOptions& options = {});

}  // namespace exporting
