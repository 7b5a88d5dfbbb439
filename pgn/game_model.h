#pragma once
// The shown game as one model: its header lines as the file has them, its movetext, its start
// position and move tree, and which parts the user changed. The loader fills it from the
// file's lines; the windows show it and send their edits to it; every writer (the revision,
// the exports, the clipboard) writes from it.
//
// Writing keeps what the user did not change. An unedited game is written as the bytes it had
// in the file: its tag lines in their order and spacing, the line ends it had, no tag added
// and none removed. An edited tag rewrites that tag's line only; a new tag goes after the last
// tag line of the roster it belongs to (the seven standard tags, or the others). Edited moves
// or comments rewrite the movetext from the text the user sees, which holds every comment, NAG
// and variation the user did not delete; only then is a PlyCount tag corrected.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pgn/game_tree.h"
#include "pgn/line_reader.h"
#include "pgn/tag_reader.h"
#include "position/position_record.h"

namespace pgn {

// One line of a game's header.
struct HeaderLine {
    std::string text;           // the line without its line end: as read, or as rewritten
    std::string lineEnd;        // the bytes that ended it in the file; "" for a line added
    std::optional<TagPair> tag; // its name and value, for a line in the shape of a tag pair
    bool edited = false;        // the user changed its value (or added the line)
};

// The seven tags every game should carry, in their usual order.
bool IsRosterTag(std::string_view name);

class GameModel {
public:
    // An entered game: no file bytes, nothing but what the user gives it.
    GameModel() = default;
    // A game of a file from its lines (without line ends) and the line end that closed each
    // (kLineEndingNone for a last line without one), as the index delimits the game.
    static GameModel FromFileLines(const std::vector<std::string>& lines,
                                   const std::vector<PgnLineEnding>& endings);
    // The same from a game's bytes, cut into lines as the file reader cuts them (CR LF, a lone
    // CR or a lone LF each end a line).
    static GameModel FromText(std::string_view bytes);

    // The header fields the boxes show, read from the header lines.
    const GameHeader& Header() const { return header_; }
    const std::vector<HeaderLine>& HeaderLines() const { return headerLines_; }
    // The movetext as the moves box holds it: each line followed by CR LF.
    const std::string& Movetext() const { return movetext_; }
    bool FromFile() const { return fromFile_; }

    bool HeaderEdited() const { return headerEdited_; }
    bool MovesEdited() const { return movesEdited_; }
    bool Edited() const { return headerEdited_ || movesEdited_; }

    // The start position and the tree of the moves, set by the loader (and kept in step with
    // edits of comments, which move no move).
    const position::PositionRecord& Start() const { return start_; }
    void SetStart(const position::PositionRecord& start);
    // The tree is read again from the movetext when it is next asked for after a change, so
    // typing in the moves box does not read the whole game at every key.
    const GameTree& Tree() const;

    // Sets tag `name` to `value`: the game's line of that tag (the last one, whose value the
    // boxes show) when it has one, else a new line. False when nothing changed.
    bool SetTag(std::string_view name, std::string_view value);
    // Adds a tag line after all others (a header built anew, tag by tag, in its order).
    void AppendTag(const TagPair& tag);
    // Takes the boxes and the result option: every field that differs from the game's becomes
    // an edit of its tag. An empty box adds no tag the game does not have.
    void TakeShownHeader(const GameHeader& shown);
    // The movetext as the user edited it (lines split by CR LF, CR or LF). False when it is
    // the text the model already holds.
    bool SetMovetext(std::string text);
    // Replaces the text of the comment whose "{" stands at 1-based `bracePos` of the movetext
    // by `text` (a "}" in it, which would end the comment early, becomes ")"). Returns how many
    // bytes the movetext grew by (negative when it shrank), or nothing when no comment stands
    // there or the text is unchanged. The tree follows the moved positions.
    std::optional<std::ptrdiff_t> SetCommentAt(std::size_t bracePos, std::string_view text);
    // The text of the comment whose "{" stands at 1-based `bracePos` (to its "}", or to the
    // end of a comment left open); nothing when no comment stands there.
    std::optional<std::string> CommentAt(std::size_t bracePos) const;
    // Forgets the edits: what the model holds now counts as the game as read.
    void MarkUnedited();

    // The tag lines, each followed by its own line end (`lineEnd` for a line without one).
    std::string HeaderText(std::string_view lineEnd) const;
    // The movetext: the file's own bytes while unedited, otherwise its lines cut to length,
    // each followed by `lineEnd`.
    std::string MovetextText(std::string_view lineEnd) const;
    // The whole game: header, the lines between header and movetext, movetext. An unedited game
    // of a file gives exactly its bytes in the file; one without a header gives no header.
    std::string GameText(std::string_view lineEnd) const;

private:
    // The header lines; `asRead` leaves a line without a line end (the file's last) so.
    std::string HeaderLinesText(std::string_view lineEnd, bool asRead) const;
    std::string MovetextAsRead() const;
    void ReadHeaderFields();
    void MarkTreeStale();
    const TagPair* FindTag(std::string_view name) const;

    std::vector<HeaderLine> headerLines_;
    std::string gap_;            // the blank lines between header and movetext, as read
    // The movetext's lines as read: the moves box's lines with these line ends, or, where the
    // two differ by more than their line ends (`movetextKept_`), these bytes.
    std::vector<PgnLineEnding> movetextEnds_;
    std::string movetextBytes_;
    bool movetextKept_ = false;
    std::string movetext_;       // the movetext for the moves box (CR LF lines)
    GameHeader header_;
    position::PositionRecord start_{};
    mutable GameTree tree_;
    mutable bool treeStale_ = false;  // the movetext changed since the tree was read
    bool fromFile_ = false;
    bool hasStart_ = false;      // SetStart was given the position the moves start from
    bool hadHeader_ = false;     // the game had tag lines when it was read
    bool headerEdited_ = false;
    bool movesEdited_ = false;
};

// A game that has no bytes of a file to keep (an entered game, an analysis line, or a header
// and movetext given as text): the seven roster tags from the boxes and the result option,
// ECO and the ratings when given or when `header` came with them, SetUp "1" and FEN for a
// set-up start (or an analysis, which starts at StartFen), then the other tags of
// header.FileTags in their order. The rating and set-up tags keep the spelling FileTags uses.
GameModel EnteredGame(const GameHeader& header, std::string movetext, bool analysisMode = false);

}  // namespace pgn
