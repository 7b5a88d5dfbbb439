#pragma once
// The commands that game servers and analysis programs write into comments, each as
// "[%name arguments]": clocks ([%clk 0:02:30], the time left after the move; [%emt 0:00:05],
// the time the move took), evaluations ([%eval 0.17], [%eval #-3] for a mate in three against
// White) and marks ([%csl Ga4,Rb5] coloured squares, [%cal Ge2e4] coloured arrows). The
// commands are read from a comment, left out of the text shown for it, and put back when
// that text is edited, so the file keeps them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "position/square.h"

namespace pgn {

// A coloured square (%csl) or arrow (%cal): colour 'G', 'R', 'Y' or 'B'.
struct CommentMark {
    char colour = 'G';
    position::Square from;
    std::optional<position::Square> to;  // none for a square mark
    bool operator==(const CommentMark&) const = default;
};

struct CommentCommands {
    std::string clock;    // %clk as written ("0:02:30"), empty when none
    std::string elapsed;  // %emt as written
    std::string eval;     // %eval as written ("0.17", "-1.05", "#3", "#-2"), empty when none
    std::vector<CommentMark> squares;  // %csl
    std::vector<CommentMark> arrows;   // %cal
    bool operator==(const CommentCommands&) const = default;
};

// The commands of `comment` (the text between "{" and "}"). A command whose arguments do not
// read as its kind ("[%clk soon]") is left out; a later one of the same kind wins; the
// marks of every %csl and %cal are gathered in order, badly formed items skipped.
CommentCommands ReadCommentCommands(std::string_view comment);

// True when the comment holds at least one "[%...]" command.
bool HasCommentCommands(std::string_view comment);

// The comment as a reader sees it: every "[%...]" command taken out with the blanks after
// it, then the blanks at both ends. A comment without commands is returned as it is.
std::string CommentWithoutCommands(std::string_view comment);

// The comment after its shown text (CommentWithoutCommands) was edited to `shown`: the
// commands of `original` kept byte for byte, before the text when the original began with
// one, else after it. An unchanged shown text gives the original itself.
std::string CommentWithCommands(std::string_view original, std::string_view shown);

}  // namespace pgn
