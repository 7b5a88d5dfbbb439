#pragma once
// Replays a game's movetext from the start position in buffer 1 into a position store: record
// 1 the start position, record k + 1 the position after the k-th half-move. Each move goes
// through the trial protocol (tested on buffer 1, made in buffer 2, refused if it leaves the
// mover's king attacked, then accepted and appended). A comment index records, for every
// main-line brace comment, the position it belongs to and where its "{" stands.
//
// The replay reads the text through the movetext reader, so variations, ";" comments, escape
// lines and NAGs never reach it. A ReplayVisitor sees the positions and comments on the way,
// which is all that publishing a game and testing it against a searched position need.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pgn/position_store.h"
#include "position/position_record.h"

namespace pgn {

struct CommentIndexEntry {
    int AfterPly = 0;           // the position the comment belongs to (LastPly at its "{")
    std::size_t BracePos = 0;   // 1-based position of its "{" in the movetext
    bool operator==(const CommentIndexEntry&) const = default;
};

// Sees the replay as it goes. Every method does nothing unless overridden.
class ReplayVisitor {
public:
    virtual ~ReplayVisitor() = default;
    // The start position, once written as record 1.
    virtual void OnStart(const position::PositionRecord& start) { (void)start; }
    // A move has been played and stored as record `ply`; `current` is buffer 1.
    virtual void OnMovePlayed(const position::PositionRecord& current, int ply) {
        (void)current;
        (void)ply;
    }
    // A main-line "{": the movetext read since the last hand-over (from its first token on;
    // empty when there was none) and the position the comment belongs to.
    virtual void OnCommentOpened(std::string_view pendingMoves,
                                 const position::PositionRecord& current) {
        (void)pendingMoves;
        (void)current;
    }
    // The text between a comment's braces, at its "}".
    virtual void OnCommentText(std::string_view text) { (void)text; }
    // The end of the text, or the result 0-1: the movetext not yet handed over, and the
    // final position. Not called when the replay stops on an error.
    virtual void OnFinished(std::string_view pendingMoves, const position::PositionRecord& final) {
        (void)pendingMoves;
        (void)final;
    }
};

inline constexpr std::string_view kGameScoreErrorPrefix = "Error in game score near ";

struct ReplayOutcome {
    // Records 1..LastPly hold the game's positions. After a store failure it counts only the
    // positions known to be stored (0 when not even the start position could be written).
    int LastPly = 1;
    std::vector<CommentIndexEntry> Comments;   // CommentCount is Comments.size()
    bool SideToMoveInCheck = false;            // in the last position stored
    bool ok = true;                            // false: the replay stopped on an error
    // The messages to show, in order, when it stopped: a square-name message first when the
    // target was no square, then "Error in game score near " and 20 characters of the text;
    // or the store's failure.
    std::vector<std::string> messages;
};

// Replays `movetext` from buffer 1 (the game's start position) into `store`. On return buffers
// 1 and 2 hold the last position that could be reached.
ReplayOutcome ReplayMovetext(std::string_view movetext, position::PositionBuffers& buffers,
                             PositionStore& store, ReplayVisitor* visitor = nullptr);

// "Error in game score near " and the 20 characters of `movetext` that start 10 characters
// before 1-based position `at` (at its first character when that lies before the start).
std::string GameScoreError(std::string_view movetext, std::size_t at);

}  // namespace pgn
