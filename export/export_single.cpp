/*
 * Builds one export as a single text and delivers it. ExportSingle drives the flow: it stores the
 * movetext in the caller's ExportMemory, asks its questions, has BuildExportText assemble the
 * text, and passes that to the clipboard or to the append or overwrite routine. The memory has to
 * be filled first, because the result check and the build read the moves from there and not from
 * the request. The file routines check the name with ExportFileStateOf before writing and return
 * failures as a status, which ExportSingle shows through the tell callback.
 */
#include "export/export_single.h"

#include <cerrno>
#include <cstdint>

#include "export/clipboard_export.h"
#include "export/diagram_text.h"
#include "export/header_text.h"
#include "export/multiple_export.h"
#include "pgn/fen.h"
#include "pgn/pgn_writer.h"
#include "platform/atomic_file.h"
#include "platform/file_access.h"
#include "platform/file_path.h"
#include "platform/file_status.h"

namespace exporting {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// A result counts as present when at most this many characters follow its first occurrence.
constexpr std::int64_t kResultTrailAllowed = 6;

// The file an overwrite replaces: through a symbolic link, the file it points to, so that the
// link stays a link.
std::string ReplacementTarget(const std::string& name) {
    std::string target;
    // A non-zero return means no link target was obtained, and the name is then used as given.
    return platform::FinalLinkTarget(name, target) == 0 ? target : name;
}

platform::Status Failed(std::string message) { return platform::Failure{std::move(message)}; }

}  // namespace

bool ResultMissing(std::string_view movesText, std::string_view result) {
    const std::size_t found = movesText.find(result);
    if (found == std::string_view::npos) return true;
    // With "1. e4 e5 1-0" the result is found at 9 and ends at 12, the full length, so nothing
    // follows and it counts as present. Two CR LF pairs after it would make 4, still within the
    // limit; seven characters would make it missing.
    const auto after = static_cast<std::int64_t>(movesText.size()) -
                       static_cast<std::int64_t>(found + result.size());
    return after > kResultTrailAllowed;
}

std::string ResultQuestion(std::string_view result) {
    return "Do you wish to add the result " + std::string(result) + " to the export?";
}

bool HeaderIncomplete(const pgn::GameHeader& h) {
    // Only empty fields count, so a placeholder such as "?" passes as filled in.
    return h.Event.empty() || h.Site.empty() || h.Date.empty() || h.Round.empty() ||
           h.White.empty() || h.Black.empty();
}

std::string BuildExportText(const ExportChoices& choices, const ExportGame& game,
                            const ExportMemory& memory) {
    std::string text;
    if (choices.textAbove) {
        text += choices.aboveText;
        text += kCrLf;
    }
    if (choices.addHeader) {
        if (choices.headerKind == HeaderKind::Pgn) {
            // A tag header supplied with the game is copied as it stands, and game.header is then
            // not consulted. Only an empty one is generated from the header fields.
            text += game.pgnHeader.empty()
                        ? pgn::PgnTagHeader(game.header, game.analysisMode, kCrLf, memory.ExportMovesText)
                        : game.pgnHeader;
            text += kCrLf;
        } else {
            text += HeaderText(game.header);
        }
    }
    switch (choices.subject) {
        case ExportSubject::DiagramOnly:
            switch (choices.diagram) {
                case DiagramChoice::DiagramFont: text += DiagramText(game.position, kDiagramFontForm); break;
                case DiagramChoice::TextBoard: text += DiagramText(game.position, kTextBoardForm); break;
                case DiagramChoice::Forsyth: text += pgn::PositionToFen(game.position, 0); break;
            }
            // DiagramText already ends its last line, so this line end leaves one blank line after
            // the font diagram and a second one after the text board.
            text += kCrLf;
            break;
        case ExportSubject::TextOnly:
            text += pgn::WrapMovetext(memory.ExportMovesText, kCrLf);
            text += kCrLf;
            break;
        case ExportSubject::SelectedTextOnly:
            if (!memory.ExportSelectionText.empty()) {
                text += pgn::WrapMovetext(memory.ExportSelectionText, kCrLf);
                text += kCrLf;
            }
            break;
    }
    if (choices.textBelow) {
        text += choices.belowText;
        text += kCrLf;
    }
    // The pieces above end their lines in CR LF (the text boxes hold their lines that way);
    // the file gets one line end throughout, the PGN file's own.
    return pgn::WithLineEnd(text, pgn::LineEndText(game.lineEnding));
}

std::vector<std::string> RememberExportFile(const std::string& fileName,
                                            const std::vector<std::string>& list) {
    // With "b" used and the list "a", "b", "c", the result is "b", "a", "c" and six empty texts.
    // The new name goes in first, so its older entry is the one dropped as a duplicate.
    std::vector<std::string> updated{fileName};
    for (const std::string& entry : list) {
        if (static_cast<int>(updated.size()) >= kRecentExportEntries) break;
        bool taken = false;
        for (const std::string& kept : updated) taken = taken || kept == entry;
        if (!taken) updated.push_back(entry);
    }
    // The loop stops at the limit, so this only pads a short list and cuts nothing off.
    updated.resize(kRecentExportEntries);
    return updated;
}

ExportFileState ExportFileStateOf(const std::string& name) {
    if (name.empty()) return ExportFileState::Invalid;
    const platform::PathStatus status = platform::StatusOf(name);
    if (!status.Exists()) {
        // Only ENOENT proves that the name is free. After any other error, such as a directory
        // that may not be searched, it is unknown whether a file is there, so the name is refused.
        return status.error == ENOENT ? ExportFileState::Absent : ExportFileState::Invalid;
    }
    // Only regular files are written: replacing a device or a directory by a file would be
    // wrong, and appending to one could not be undone after a failure. A write-protected file
    // keeps its content: an overwrite by rename would not be stopped by its permissions.
    if (!status.regular || platform::IsWriteProtected(name)) return ExportFileState::Invalid;
    return ExportFileState::Present;
}

platform::Status AppendExportTextTo(platform::AppendOutput& output, const std::string& name,
                                     std::string_view text) {
    // The size must be taken before the first write, as it is the length a failed append is cut
    // back to.
    const std::int64_t oldSize = output.Size();
    // Sync runs only after a complete append, and a failure of either one leads to the cut back
    // below.
    if (output.Append(text) && output.Sync()) return {};

    // The reason for the failed write is read before TruncateTo runs, because LastError is asked
    // again afterwards for the reason of a failed truncation.
    std::string message = "Export to " + name + " failed: " + output.LastError() + ".";
    if (output.TruncateTo(oldSize)) {
        message += " Nothing was added to the file.";
    } else {
        message += " The file could not be cut back to its old length: " + output.LastError() + ".";
    }
    return Failed(std::move(message));
}

platform::Status AppendExportText(const std::string& name, std::string_view text) {
    if (ExportFileStateOf(name) == ExportFileState::Invalid) return Failed(NotAValidFileMessage(name));
    platform::AppendFile file;
    if (!file.Open(name)) return Failed(NotAValidFileMessage(name));
    platform::Status result = AppendExportTextTo(file, name, text);
    // Close runs whatever the append gave, but its error is reported only after a successful
    // append, so an earlier message is not replaced.
    if (!file.Close() && result.ok) {
        result = Failed("Export to " + name + " failed: " + file.LastError() + ".");
    }
    return result;
}

platform::Status OverwriteExportText(const std::string& name, std::string_view text) {
    if (ExportFileStateOf(name) == ExportFileState::Invalid) return Failed(NotAValidFileMessage(name));
    const std::string target = ReplacementTarget(name);
    // A missing directory also shows up as ENOENT, which ExportFileStateOf alone would report as
    // Absent. This test turns it into the "not a valid file" message before a write is tried.
    if (!platform::IsDirectory(platform::DirectoryOf(target))) return Failed(NotAValidFileMessage(name));
    // The name was checked above, but the rename acts on the resolved target, so that path has to
    // pass the same check.
    if (ExportFileStateOf(target) == ExportFileState::Invalid) return Failed(NotAValidFileMessage(name));
    const platform::Status written = platform::ReplaceFileAtomically(target, text);
    if (!written.ok) {
        return Failed("Export to " + name + " failed. " + written.message +
                      ". The file keeps its old content.");
    }
    return {};
}

ExportSingleResult ExportSingle(const ExportRequest& request, ExportMemory& memory,
                                platform::ClipboardLayer& clipboard, const ExportAskFn& ask,
                                const ExportTellFn& tell) {
    ExportSingleResult result;

    // The movetext and, when there is one, the selection of the visible moves box.
    if (request.movesBoxShown) {
        memory.ExportMovesText = request.movesText;
        // An empty selection leaves the previous one in place, so an export of the selected text
        // can use one captured by an earlier call.
        if (!request.movesSelection.empty()) memory.ExportSelectionText = request.movesSelection;
    }

    if (request.choices.subject == ExportSubject::TextOnly) {
        const std::string r(pgn::ResultText(request.game.header.Result));
        if (ResultMissing(memory.ExportMovesText, r)) {
            const ExportAnswer answer = ask({ResultQuestion(r), "", true, false});
            // Cancel returns the result as constructed: StayOpen, with no text and no file name.
            // No goes on without the result.
            if (answer == ExportAnswer::Cancel) return result;
            // The result is added to the kept movetext and not to the finished text, so
            // BuildExportText wraps it together with the moves.
            if (answer == ExportAnswer::Yes) memory.ExportMovesText += " " + r;
        }
    }

    if (request.choices.addHeader && HeaderIncomplete(request.game.header)) {
        if (ask({std::string(kHeaderQuestion), "", false, true}) != ExportAnswer::Yes) return result;
    }

    // Text and file name are set before the destination is looked at, so the caller has both even
    // when the write fails or is refused.
    result.text = BuildExportText(request.choices, request.game, memory);
    result.fileName = ExportFileName(request.fileText);
    const std::string& name = result.fileName;

    if (request.destination == ExportDestination::Clipboard) {
        // The clipboard reports its own outcome; the export is done either way.
        for (const std::string& message : ClipboardExport(result.text, clipboard)) tell(message);
        result.outcome = ExportOutcome::Completed;
        return result;
    }

    platform::Status written;
    if (request.overwrite) {
        switch (ExportFileStateOf(name)) {
            case ExportFileState::Invalid:
                written = Failed(NotAValidFileMessage(name));
                break;
            case ExportFileState::Absent:
                written = OverwriteExportText(name, result.text);
                break;
            case ExportFileState::Present: {
                // Yes replaces the file and No leads on to the append question. Cancel skips that
                // question through the short-circuit && and ends the export unwritten, as refusing
                // to append does.
                const ExportAnswer answer =
                    ask({std::string(kOverwriteQuestion), std::string(kOverwriteTitle), true, false});
                if (answer == ExportAnswer::Yes) {
                    written = OverwriteExportText(name, result.text);
                } else if (answer == ExportAnswer::No &&
                           ask({std::string(kAppendQuestion), "", false, false}) == ExportAnswer::Yes) {
                    // Set before the append is tried, so it is also true when the append then
                    // fails and the window stays open.
                    result.untickOverwrite = true;
                    written = AppendExportText(name, result.text);
                } else {
                    result.outcome = ExportOutcome::EndedUnwritten;
                    return result;
                }
                break;
            }
        }
    } else {
        written = AppendExportText(name, result.text);
    }

    if (!written.ok) {
        tell(written.message);
        result.outcome = ExportOutcome::StayOpen;
        return result;
    }
    result.outcome = ExportOutcome::Completed;
    return result;
}

}  // namespace exporting
