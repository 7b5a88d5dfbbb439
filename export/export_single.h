#pragma once
// One export from the Export window: the text is built from the window's choices (optional text
// above, a game header, the body chosen by subject, optional text below) and written to a file,
// appended or overwritten, or handed to the clipboard.
//
// The questions the export asks on the way (add the missing result? go on with an incomplete
// header? overwrite the file?) go through a callback, so the whole flow runs and is tested
// without a window; the window shows them as message boxes.
//
// Files are never left half written: an overwrite replaces the file atomically, so a failure
// leaves the old content; a failed append cuts the file back to its old length.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/append_file.h"
#include "pgn/line_reader.h"
#include "pgn/tag_reader.h"
#include "platform/clipboard.h"
#include "platform/result.h"
#include "position/position_record.h"

namespace exporting {

// ---- what is exported ----

enum class ExportSubject { DiagramOnly, TextOnly, SelectedTextOnly };
// The diagram forms: the FEN piece placement ("Forsyth"), the text board ("Text"), the diagram
// font letters ("Cheq_tt").
enum class DiagramChoice { Forsyth, TextBoard, DiagramFont };
enum class HeaderKind { Pgn, Text };

struct ExportChoices {
    ExportSubject subject = ExportSubject::TextOnly;
    DiagramChoice diagram = DiagramChoice::Forsyth;
    bool textAbove = false;
    std::string aboveText;
    bool addHeader = true;
    HeaderKind headerKind = HeaderKind::Pgn;
    bool textBelow = false;
    std::string belowText;
};

// The shown game, as the export reads it.
struct ExportGame {
    position::PositionRecord position;  // the current position (buffer 1)
    pgn::GameHeader header;             // the header boxes and the result option
    bool analysisMode = false;          // the PGN header then carries Setup and FEN
    // The PGN tag lines of the game as its model writes them (CR LF lines): a game of the
    // open file keeps its tag lines as they stand. Empty: written anew from `header`.
    std::string pgnHeader;
    // The line end of every line of the export: the open PGN file's own, as a game written
    // back into the file has it (CR LF when no file is open).
    pgn::PgnLineEnding lineEnding = pgn::kLineEndingNone;
};

// The two texts the export keeps for the whole run.
struct ExportMemory {
    std::string ExportMovesText;      // the movetext, taken anew at each export
    std::string ExportSelectionText;  // the last non-empty selection of the moves box
};


// True when the result R counts as missing from the movetext: it does not occur, or more than
// six characters follow its first occurrence.
bool ResultMissing(std::string_view movesText, std::string_view result);

// "Do you wish to add the result " R " to the export?"
std::string ResultQuestion(std::string_view result);

inline constexpr std::string_view kHeaderQuestion =
    "You have entered less than all required header information. Continue anyway?";
inline constexpr std::string_view kOverwriteTitle = "This will overwrite existing data!";
inline constexpr std::string_view kOverwriteQuestion = "Overwrite existing file?";
inline constexpr std::string_view kAppendQuestion = "Append this text to text in file instead?";

// True when any of Event, Site, Date, Round, White and Black is empty.
bool HeaderIncomplete(const pgn::GameHeader& header);

// The export text: the text above and a line end; the PGN tag header and an empty line, or the
// text header; the body (the diagram, the wrapped movetext or the wrapped selection, each
// followed by a line end; nothing for an empty selection); the text below and a line end.
// Every line ends in game.lineEnding's line end, the free texts' own line breaks included.
std::string BuildExportText(const ExportChoices& choices, const ExportGame& game,
                            const ExportMemory& memory);

// ---- the recent-export list ----

inline constexpr int kRecentExportEntries = 9;

// The list after `fileName` was used: that name first, then the old entries that are not
// exactly equal to one already taken, nine entries in all, the unused ones empty texts.
std::vector<std::string> RememberExportFile(const std::string& fileName,
                                            const std::vector<std::string>& list);

// ---- destinations ----

// Whether the export file exists. A name that is empty, names anything but a regular file, or
// names a write-protected file is Invalid.
enum class ExportFileState { Absent, Present, Invalid };
ExportFileState ExportFileStateOf(const std::string& name);

// Appends `text` to the file, creating it when absent, and flushes it to disk. A file that
// cannot be opened gives "<name> is not a valid file"; a failed write or flush cuts the file
// back to its old length and names the file and the reason.
platform::Status AppendExportText(const std::string& name, std::string_view text);
// The same on an output already open (`name` only names it in the messages).
platform::Status AppendExportTextTo(platform::AppendOutput& output, const std::string& name,
                                     std::string_view text);

// Replaces the file's content by `text` atomically, creating it when absent. A name whose
// directory does not exist, or that names a directory, gives "<name> is not a valid file";
// any other failure names the file and the reason, and the old content stays.
platform::Status OverwriteExportText(const std::string& name, std::string_view text);

// ---- the whole export ----

enum class ExportDestination { File, Clipboard };

// Everything the export reads from the window at the press of "Export".
struct ExportRequest {
    ExportChoices choices;
    ExportGame game;
    // The visible moves box, its text and its selection; with no moves box shown the movetext
    // kept from the last export is used again.
    bool movesBoxShown = true;
    std::string movesText;
    std::string movesSelection;
    ExportDestination destination = ExportDestination::File;
    bool overwrite = false;
    std::string fileText;  // the text of the export-file box, as typed
};

// A question of the export, and its answers.
enum class ExportAnswer { Yes, No, Cancel };
struct ExportQuestion {
    std::string text;
    std::string title;      // empty: no title
    bool withCancel = false;  // Yes/No/Cancel, else Yes/No
    bool noIsDefault = false;
};
using ExportAskFn = std::function<ExportAnswer(const ExportQuestion&)>;
// Shows a message with an OK button and no title.
using ExportTellFn = std::function<void(const std::string&)>;

enum class ExportOutcome {
    Completed,      // written (or handed to the clipboard): remember the file, hide the dialog
    EndedUnwritten, // the overwrite questions were refused: hide the dialog, nothing written
    StayOpen,       // Cancel at the result question, No at the header question, or a failure
};

struct ExportSingleResult {
    ExportOutcome outcome = ExportOutcome::StayOpen;
    bool untickOverwrite = false;  // the user chose to append instead of overwriting
    std::string fileName;          // the export file name (blanks around it removed)
    std::string text;              // the export text built (empty when it was never built)
};

// Carries out one export: captures the movetext into `memory`, asks the result and header
// questions, builds the text and writes it to its destination.
ExportSingleResult ExportSingle(const ExportRequest& request, ExportMemory& memory,
                                platform::ClipboardLayer& clipboard, const ExportAskFn& ask,
                                const ExportTellFn& tell);

}  // namespace exporting
