/*
 * Replays one game and appends its published text to a file. The replay is given a
 * PublishingVisitor, whose callbacks gather moves lines, comments and diagrams into a body;
 * AppendPublishedGame then puts the header text before it and, when the replay did not finish, the
 * messages after it. PublishGame and PublishGameTo both build the whole text in memory before
 * writing, and differ in whether the output comes from a typed name or is handed in open. A
 * visitor gathers one game at a time, so Reset must run before it sees a second one.
 */
#include "export/publish_game.h"

#include <algorithm>
#include <cctype>

#include "export/diagram_text.h"
#include "pgn/discard_position_store.h"
#include "export/export_single.h"
#include "export/header_text.h"
#include "export/multiple_export.h"
#include "pgn/nag_symbols.h"

namespace exporting {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A tab is not counted here, so AppendMovesLine copies it like any other character.
bool IsMovesSpace(char ch) { return ch == ' ' || ch == '\r' || ch == '\n'; }

// A message as one line: the line ends it quotes from the movetext become blanks, and the
// blanks they leave at its end are dropped.
void AppendMessageLine(std::string& out, std::string_view message) {
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char ch = message[i];
        // The CR of a CR LF pair is skipped, so the pair gives one blank through its LF; a lone CR
        // gives a blank of its own.
        if (ch == '\r' && i + 1 < message.size() && message[i + 1] == '\n') continue;
        out += ch == '\r' || ch == '\n' ? ' ' : ch;
    }
    // The search runs over all of out, so for a message of blanks only it finds a character before
    // start, or none. Cutting back to start then leaves an empty line and keeps the earlier text
    // whole.
    const std::size_t end = out.find_last_not_of(' ');
    out.resize(end == std::string::npos || end < start ? start : end + 1);
    out += kCrLf;
}

}  // namespace

std::string WithExtension(const std::string& file, std::string_view extension) {
    const std::size_t slash = file.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = file.find_last_of('.');
    // A dot in a directory name does not count: in "a.b/games" the last dot is at 1 and the name
    // starts at 4, so the whole path is the stem.
    const std::string stem = dot != std::string::npos && dot >= nameStart ? file.substr(0, dot) : file;
    return stem + std::string(extension);
}

std::string PublishDefaultName(const std::string& publishFileName, const std::string& pgnFileName) {
    if (!publishFileName.empty()) return publishFileName;
    if (pgnFileName.empty()) return {};
    const std::string proposed = WithExtension(pgnFileName, kPublishExtension);
    // This form of std::equal also compares the lengths. Case is ignored, so "games.TXT", which
    // proposes "games.txt", counts as the same name and gives "games.TXT.txt".
    const bool sameName = std::equal(proposed.begin(), proposed.end(), pgnFileName.begin(),
                                     pgnFileName.end(), [](char a, char b) {
                                         return std::tolower(static_cast<unsigned char>(a)) ==
                                                std::tolower(static_cast<unsigned char>(b));
                                     });
    return sameName ? pgnFileName + std::string(kPublishExtension) : proposed;
}

std::string PublishAppendQuestion(const std::string& fileName) {
    return fileName + " already exists. Append the published text to it?";
}

bool PublishTargetExists(const std::string& fileName) {
    return ExportFileStateOf(fileName) == ExportFileState::Present;
}

std::string GameNumberText(std::int64_t number) { return " " + std::to_string(number) + " "; }

void AppendMovesLine(std::string& out, std::string_view piece) {
    bool any = false;
    bool space = false;
    for (char ch : piece) {
        if (IsMovesSpace(ch)) {
            space = true;
            continue;
        }
        // A run of white space is written only when another character follows it, which drops the
        // leading run. " 1. e4 \r\n e5 " becomes "1. e4 e5 " with the last blank added after the
        // loop.
        if (space && any) out += ' ';
        space = false;
        any = true;
        out += ch;
    }
    if (!any) return;
    if (space) out += ' ';
    out += kCrLf;
}

void AppendCommentLine(std::string& out, std::string_view comment) {
    if (comment.empty()) return;
    std::size_t first = comment.find_first_not_of(' ');
    out += '{';
    // substr would throw when given npos, so a comment of blanks only skips it.
    if (first != std::string_view::npos) out += comment.substr(first);
    out += '}';
    out += kCrLf;
}

void PublishingVisitor::OnStart(const position::PositionRecord& start) {
    // Assigned, not appended: a new start replaces the old diagram, while body_ keeps growing
    // until Reset.
    startDiagram_ = DiagramText(start, kDiagramFontForm);
}

void PublishingVisitor::OnCommentOpened(std::string_view pendingMoves,
                                        const position::PositionRecord& current) {
    // The moves go out before the diagram they lead to. When they are only white space no line is
    // added and the diagram stands alone.
    AppendMovesLine(body_, pgn::WithNagSigns(pendingMoves));
    body_ += DiagramText(current, kDiagramFontForm);
}

// Adds just the comment's own line and relies on OnCommentOpened having written the moves and the
// diagram before it.
void PublishingVisitor::OnCommentText(std::string_view text) { AppendCommentLine(body_, text); }

void PublishingVisitor::OnFinished(std::string_view pendingMoves, const position::PositionRecord& final) {
    AppendMovesLine(body_, pgn::WithNagSigns(pendingMoves));
    body_ += DiagramText(final, kDiagramFontForm);
    // With the CR LF that ends AppendPublishedGame this makes two after the final diagram; a game
    // that broke off gets only that other one.
    body_ += kCrLf;
    finished_ = true;
}

void PublishingVisitor::Reset() {
    startDiagram_.clear();
    body_.clear();
    // Left true, this would make AppendPublishedGame drop the messages of a later game that breaks
    // off.
    finished_ = false;
}

void AppendPublishedGame(std::string& out, const pgn::GameHeader& header, bool setupGame,
                         const PublishingVisitor& visitor, const std::vector<std::string>& messages) {
    out += HeaderText(header);
    out += kCrLf;
    if (setupGame) out += visitor.StartDiagram();
    out += visitor.Body();
    // The visitor decides, not the message list: messages from a replay that did finish stay out
    // of the text.
    if (!visitor.Finished()) {
        for (const std::string& m : messages) AppendMessageLine(out, m);
    }
    out += kCrLf;
}

PublishedGame PublishedGameText(const pgn::GameHeader& header, std::string_view movetext,
                                const position::PositionRecord& start, bool setupGame) {
    position::PositionBuffers buffers;
    buffers.Current() = start;
    position::CopyPosition(buffers, position::kCopyCurrentToWork);
    // Publishing needs only what the replay hands over on the way, not the positions.
    pgn::DiscardPositionStore store;
    PublishingVisitor visitor;
    pgn::ReplayOutcome replay = pgn::ReplayMovetext(movetext, buffers, store, &visitor);

    PublishedGame game;
    game.ok = replay.ok;
    // The messages are moved first, so the text below must be built from game.messages and no
    // longer from replay.messages.
    game.messages = std::move(replay.messages);
    AppendPublishedGame(game.text, header, setupGame, visitor, game.messages);
    return game;
}

PublishGameResult PublishGameTo(platform::AppendOutput& output, const std::string& fileName,
                                const pgn::GameHeader& header, std::string_view movetext,
                                const position::PositionRecord& start, bool setupGame) {
    PublishGameResult result;
    result.fileName = fileName;
    result.game = PublishedGameText(header, movetext, start, setupGame);
    // A failed replay does not stop the write: its text, ending in the messages, is appended all
    // the same. game.ok tells about the replay, written about the file.
    platform::Status written = AppendExportTextTo(output, fileName, result.game.text);
    result.written = written.ok;
    result.message = written.message;
    return result;
}

PublishGameResult PublishGame(const std::string& typedName, const pgn::GameHeader& header,
                              std::string_view movetext, const position::PositionRecord& start,
                              bool setupGame) {
    PublishGameResult result;
    result.fileName = ExportFileName(typedName);
    // Returns before the replay, so game keeps its defaults: ok is true although the text is
    // empty.
    if (result.fileName.empty()) return result;
    result.game = PublishedGameText(header, movetext, start, setupGame);
    platform::Status written = AppendExportText(result.fileName, result.game.text);
    result.written = written.ok;
    result.message = written.message;
    return result;
}

}  // namespace exporting
