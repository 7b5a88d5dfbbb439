#pragma once
// The engine's "info" lines read into plain data, and the texts the analysis line shows for
// them: the score from White's point of view and the search speed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A score as the engine gives it: from the point of view of the side to move.
struct UciScore {
    bool mate = false;  // value is moves to mate (negative: the side to move is mated)
    int value = 0;      // centipawns, or moves to mate
    bool bound = false; // a lower or upper bound only, not an exact score
};

// What one info line reported; each part is absent when the line did not carry it (or
// carried it unreadably).
struct UciInfo {
    std::optional<int> depth;
    std::optional<UciScore> score;
    std::optional<std::int64_t> nps;
    std::optional<int> multipv;
    std::vector<std::string> pv;  // moves in coordinate form ("e2e4", "e7e8q")
};

// Reads a line that starts with the word "info"; nothing for any other line. Unknown words
// are skipped, a number that cannot be read leaves its part absent, and the free text after
// "string" is ignored, so no line, however long or malformed, is refused as a whole.
std::optional<UciInfo> ParseInfoLine(std::string_view line);

// True for a move in coordinate form: from-square, to-square, optional promotion letter.
bool LooksLikeUciMove(std::string_view word);

// The score from White's point of view: "+0.34", "-1.20", "0.00", "#3" (White mates in
// three), "#-2" (Black mates in two). `whiteToMove` tells whose point of view the engine took.
std::string ScoreText(const UciScore& score, bool whiteToMove);

// Nodes per second, shortened: "950 N/s", "812 kN/s", "12.4 MN/s".
std::string SpeedText(std::int64_t nodesPerSecond);

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> SplitWords(std::string_view line);

}  // namespace engine
