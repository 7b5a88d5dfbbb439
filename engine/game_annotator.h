#pragma once
// An engine's annotation of one game's main line, added to its movetext: after each annotated
// move its evaluation as a comment "[%eval 0.34]" or "[%eval #3]" (from White's point of
// view, inside the move's first comment when it has one), the mark "?!", "?" or "??" as a NAG
// ($6, $2, $4) where the move lost that much against the engine's best, and for a marked move
// the engine's best line as a variation. Everything the text held stays as it was, byte for
// byte around the additions.
//
// The annotator asks for one position at a time (Next, Supply), so a window can drive it from
// its event loop and a batch command from a loop that waits for the engine; what it has been
// told so far can be written at any moment.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis_line.h"
#include "engine/position_evaluator.h"
#include "position/position_record.h"

namespace engine {

struct AnnotationSettings {
    bool white = true;  // annotate White's moves
    bool black = true;  // and Black's
    // The loss, in pawns from the mover's point of view, from which a move is marked.
    double inaccuracy = 0.5;
    double mistake = 1.0;
    double blunder = 2.0;
    // Scores beyond this many pawns (mates included) count as this much: once a game is
    // decided, a move that keeps it decided loses nothing.
    double decided = 5.0;
    int variationPlies = 8;  // longest best line written
};

// The NAG of the mark for `lossPawns`, 0 for none.
int MarkNag(double lossPawns, const AnnotationSettings& settings);

// The evaluation as the comment writes it, from White's point of view: "0.34", "-1.20",
// "#3" (White mates in three), "#-2". `whiteToMove` tells whose point of view `score` takes.
std::string EvalText(const UciScore& score, bool whiteToMove);

class GameAnnotator {
  public:
    // `movetext` as the moves box holds it, `start` the game's start position.
    GameAnnotator(std::string movetext, const position::PositionRecord& start,
                  AnnotationSettings settings);

    // The next position to evaluate; nothing once every one is known.
    std::optional<EnginePosition> Next() const;
    // The engine's word on the position Next gave.
    void Supply(const PositionScore& score);
    std::size_t Done() const { return next_; }
    std::size_t Total() const { return wanted_.size(); }

    // The movetext with every annotated move whose positions before and after are known.
    std::string Result() const;

  private:
    struct Ply {
        position::PositionRecord position;  // after the move (the start for ply 0)
        int move = -1;                      // the tree's move that led here
        std::string uci;                    // that move in coordinate form
        bool linked = false;                // the engine can be told the moves up to here
        bool terminal = false;              // no legal move: mate or stalemate
        bool evaluable = false;             // a position an engine may be given
        std::optional<PositionScore> score;
    };
    bool Annotated(std::size_t k) const;

    std::string movetext_;
    AnnotationSettings settings_;
    std::string startFen_;
    std::vector<Ply> plies_;
    std::vector<std::size_t> wanted_;  // the plies to ask the engine for, in order
    std::size_t next_ = 0;
};

struct AnnotationOutcome {
    std::string movetext;  // annotated as far as the engine went
    std::string failure;   // why it stopped early; empty when it finished or was stopped
    bool complete = false;
};

// Annotates the whole game with `evaluator`; `stop`, asked before each position, ends it
// early. What was done before a failure or a stop is in the outcome's movetext.
AnnotationOutcome AnnotateGame(const std::string& movetext, const position::PositionRecord& start,
                               const AnnotationSettings& settings, PositionEvaluator& evaluator,
                               const std::function<bool()>& stop = {});

}  // namespace engine
