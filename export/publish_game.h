#pragma once
// The published text of one game: the short text header, an empty line, then the game as the
// replay hands it over: moves lines, a diagram-font diagram at every comment followed by the
// comment's line, the last moves line, the final diagram, and two empty lines. The moves
// lines write each NAG as its sign ("$1" as "!"). A game that
// starts from a set-up position begins with the diagram of that position.
//
// Publish Game appends that text to the publishing file in one piece; a failed write cuts the
// file back to its old length, so the file never holds half a game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/append_file.h"
#include "pgn/replay.h"
#include "pgn/tag_reader.h"
#include "position/position_record.h"

namespace exporting {

// The prompt of the input box that asks for the publishing file.
inline constexpr std::string_view kPublishPrompt = "Export to:";

// The extension of the text file that publishing proposes.
inline constexpr std::string_view kPublishExtension = ".txt";

// `file` with the extension of its file name (from the last "." of the name after the last
// "/") replaced by `extension`, or with `extension` appended to a name without one.
std::string WithExtension(const std::string& file, std::string_view extension);

// The name proposed in that input box: the last publishing target of the run, or, before the
// first one, a text file of its own beside the PGN file (games.pgn gives games.txt; a PGN file
// already named so gives games.txt.txt, so the games are never written into). Empty when
// neither is known.
std::string PublishDefaultName(const std::string& publishFileName, const std::string& pgnFileName);

// Asked before published text is appended to a file that already exists.
std::string PublishAppendQuestion(const std::string& fileName);

// True when `fileName` names an existing file that the published text would be appended to.
bool PublishTargetExists(const std::string& fileName);

// A game number as the published files write it: a blank, the digits and a blank (" 7 ").
std::string GameNumberText(std::int64_t number);

// Appends a piece of moves text as one line: every run of blanks, CRs and LFs becomes one
// blank, a leading one is dropped, a trailing one stays; CR LF ends the line. A piece with
// nothing but white space adds nothing.
void AppendMovesLine(std::string& out, std::string_view piece);

// Appends a comment as "{" text "}" and CR LF, the text's leading blanks removed and its
// line ends kept. An empty comment adds nothing; one of blanks only gives "{}".
void AppendCommentLine(std::string& out, std::string_view comment);

// Collects what the replay hands over while it plays a game: the diagram of the start
// position (kept apart, since only a set-up game shows it), and the body: moves lines, the
// diagram at each comment and the comment's line, the last moves line and the final diagram
// followed by an empty line. A replay that stops on an error leaves the body without its end.
class PublishingVisitor : public pgn::ReplayVisitor {
public:
    void OnStart(const position::PositionRecord& start) override;
    void OnCommentOpened(std::string_view pendingMoves, const position::PositionRecord& current) override;
    void OnCommentText(std::string_view text) override;
    void OnFinished(std::string_view pendingMoves, const position::PositionRecord& final) override;

    // Forgets the last game; the buffers keep their capacity for the next one.
    void Reset();
    const std::string& StartDiagram() const { return startDiagram_; }
    const std::string& Body() const { return body_; }
    bool Finished() const { return finished_; }

private:
    std::string startDiagram_;
    std::string body_;
    bool finished_ = false;
};

// Appends the whole published text of a game whose replay `visitor` saw: the text header, an
// empty line, the start diagram when `setupGame` is set, the body, and an empty line. When the
// replay stopped on an error, its messages stand, one a line, where the body breaks off.
void AppendPublishedGame(std::string& out, const pgn::GameHeader& header, bool setupGame,
                         const PublishingVisitor& visitor, const std::vector<std::string>& messages);

struct PublishedGame {
    std::string text;  // what is appended to the publishing file
    // False when a move could not be played: `messages` holds the replay's messages (the
    // window shows them), and the text ends with them instead of the last moves and diagram.
    bool ok = true;
    std::vector<std::string> messages;
};

// The published text of the shown game: `header` as the header boxes show it, `movetext` the
// moves box's text, `start` the game's first stored position and `setupGame` whether the game
// starts from a set-up position. The replay runs on buffers and a store of its own, so the
// window's position store and buffers are left alone.
PublishedGame PublishedGameText(const pgn::GameHeader& header, std::string_view movetext,
                                const position::PositionRecord& start, bool setupGame);

struct PublishGameResult {
    // The text reached the file. False also when the file could not be opened ("<name> is not
    // a valid file") or a write failed (the message names the file and the reason, and the
    // file is cut back to its old length).
    bool written = false;
    std::string message;   // the failure, empty when written
    std::string fileName;  // the name written to: the typed name without outer blanks
    PublishedGame game;    // the text and the replay's messages
};

// Publish Game: appends the published text of the shown game to the file `typedName` (leading
// and trailing blanks removed, letter case kept), created when absent, and flushes it to disk.
// An empty name touches no file and gives written = false with no message.
// Afterwards the window makes the game's first position the current one (CurrentPly 1) and,
// on success, records the name as PublishFileName and at the top of the recent-export list
// when the export-file box shows another text.
PublishGameResult PublishGame(const std::string& typedName, const pgn::GameHeader& header,
                              std::string_view movetext, const position::PositionRecord& start,
                              bool setupGame);
// The same on an output already open; `fileName` names it in the messages.
PublishGameResult PublishGameTo(platform::AppendOutput& output, const std::string& fileName,
                                const pgn::GameHeader& header, std::string_view movetext,
                                const position::PositionRecord& start, bool setupGame);

}  // namespace exporting
