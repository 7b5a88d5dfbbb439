#include "engine/game_annotator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "engine/annotation_choices.h"
#include "engine/uci_evaluator.h"
#include "pgn/fen.h"

namespace {

using engine::AnnotationSettings;
using engine::PositionScore;
using engine::UciScore;

const std::string kFakeEngine = std::string(ANNOTRIX_FIXTURES) + "/../engine/fake_uci_engine.sh";

position::PositionRecord Initial() {
    return pgn::ReadStartFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1").position;
}

PositionScore Cp(int value, std::vector<std::string> pv = {}) {
    return {UciScore{false, value, false}, pv};
}
PositionScore Mate(int value, std::vector<std::string> pv = {}) {
    return {UciScore{true, value, false}, pv};
}

// Scores by the number of moves played from the start; an unscripted position scores 0.
class ScriptedEvaluator : public engine::PositionEvaluator {
  public:
    std::map<std::size_t, PositionScore> scores;
    std::size_t diesAt = SIZE_MAX;
    std::vector<std::size_t> asked;

    platform::Result<PositionScore> Evaluate(const engine::EnginePosition& p) override {
        asked.push_back(p.moves.size());
        if (p.moves.size() == diesAt) return platform::Failure{"The engine ended unexpectedly."};
        const auto it = scores.find(p.moves.size());
        return it == scores.end() ? Cp(0) : it->second;
    }
};

std::string Annotate(const std::string& movetext, ScriptedEvaluator& e, AnnotationSettings s = {}) {
    const engine::AnnotationOutcome out = engine::AnnotateGame(movetext, Initial(), s, e);
    EXPECT_TRUE(out.complete);
    EXPECT_EQ(out.failure, "");
    return out.movetext;
}

TEST(GameAnnotator, MarksByTheLossAgainstTheThresholds) {
    // White stands +0.30 before 1. e4; the score after it (Black to move) sets White's loss.
    struct Case {
        int afterE4;  // Black's point of view
        const char* annotated;
    };
    const Case cases[] = {
        {-20, "1. e4 {[%eval 0.20]} e5 *\r\n"},
        {19, "1. e4 {[%eval -0.19]} e5 *\r\n"},
        {20, "1. e4 $6 {[%eval -0.20]} (1. d4 d5 2. c4) e5 *\r\n"},
        {70, "1. e4 $2 {[%eval -0.70]} (1. d4 d5 2. c4) e5 *\r\n"},
        {170, "1. e4 $4 {[%eval -1.70]} (1. d4 d5 2. c4) e5 *\r\n"},
    };
    AnnotationSettings whiteOnly;
    whiteOnly.black = false;
    for (const Case& c : cases) {
        ScriptedEvaluator e;
        e.scores = {{0, Cp(30, {"d2d4", "d7d5", "c2c4"})}, {1, Cp(c.afterE4)}};
        EXPECT_EQ(Annotate("1. e4 e5 *\r\n", e, whiteOnly), c.annotated) << c.afterE4;
        EXPECT_EQ(e.asked, (std::vector<std::size_t>{0, 1}));  // Black's move needs no search
    }
    // Thresholds of one's own; the best line is cut to its plies.
    AnnotationSettings strict = whiteOnly;
    strict.inaccuracy = 0.1;
    strict.variationPlies = 1;
    ScriptedEvaluator e;
    e.scores = {{0, Cp(30, {"d2d4", "d7d5", "c2c4"})}, {1, Cp(-20)}};
    EXPECT_EQ(Annotate("1. e4 e5 *\r\n", e, strict), "1. e4 $6 {[%eval 0.20]} (1. d4) e5 *\r\n");
    // The engine's own best move is not marked however the two searches differ.
    e.scores = {{0, Cp(30, {"e2e4", "e7e5"})}, {1, Cp(300)}};
    EXPECT_EQ(Annotate("1. e4 e5 *\r\n", e, whiteOnly), "1. e4 {[%eval -3.00]} e5 *\r\n");
}

TEST(GameAnnotator, MateScoresAndDecidedPositions) {
    ScriptedEvaluator e;
    e.scores = {
        {4, Cp(40, {"f1c4"})},
        {5, Mate(-2, {"g8f6", "h5f7"})},  // after 3. Bc4: Black is mated in two
        {6, Mate(1, {"h5f7"})},           // after 3... Nf6: White mates at once
    };
    EXPECT_EQ(Annotate("1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\r\n", e),
              "1. e4 {[%eval 0.00]} e5 {[%eval 0.00]} 2. Qh5 {[%eval 0.00]} Nc6 {[%eval 0.40]} "
              "3. Bc4\r\n{[%eval #2]} Nf6 {[%eval #1]} 4. Qxf7# 1-0\r\n");
    // The mated position is not sent to the engine.
    EXPECT_EQ(e.asked, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));

    // Black, lost at -8 and then at -12, loses nothing by the cap; White, from +8 to +2
    // (a missed mate to +2 likewise), throws the win away.
    ScriptedEvaluator d;
    d.scores = {{1, Cp(-800, {"e7e5"})}, {2, Cp(1200, {"g1f3"})}, {3, Cp(-200)}};
    EXPECT_EQ(Annotate("1. e4 d5 2. a3 *\r\n", d),
              "1. e4 {[%eval 8.00]} d5 {[%eval 12.00]} 2. a3 $4 {[%eval 2.00]} (2. Nf3) *\r\n");
    d.scores[2] = Mate(3, {"g1f3"});
    EXPECT_EQ(Annotate("1. e4 d5 2. a3 *\r\n", d),
              "1. e4 {[%eval 8.00]} d5 {[%eval #3]} 2. a3 $4 {[%eval 2.00]} (2. Nf3) *\r\n");
}

TEST(GameAnnotator, KeepsWhatTheGameHeld) {
    const std::string game =
        "1. e4 {best by test} 1... e5 $1 (1... c5 {Sicilian} (1... e6)) 2. Nf3 ! {}\r\n"
        "Nc6 ; a rest-of-line comment\r\n3. a3 ?! (3. Bb5) *\r\n";
    ScriptedEvaluator e;
    e.scores = {{1, Cp(0, {"d7d5", "e4d5"})},  // Black's e5 loses a pawn: marked already
                {2, Cp(100, {"b1c3"})},
                {3, Cp(200)},  // Nf3, which the game praises, is a blunder: its "!" stays
                {4, Cp(-200, {"f1b5", "a7a6"})},
                {5, Cp(300)}};  // a3 is a mistake; the game's own mark stays
    const std::string out = Annotate(game, e);
    EXPECT_EQ(out,
              "1. e4 {[%eval 0.00] best by test} 1... e5 $1 {[%eval 1.00]} (1... c5 {Sicilian} "
              "(1... e6))\r\n"  // an addition past the line's width starts a new line
              "(1... d5 2. exd5) 2. Nf3 ! {[%eval -2.00]} (2. Nc3)\r\n"
              "Nc6 {[%eval -2.00]} ; a rest-of-line comment\r\n"
              "3. a3 ?! {[%eval -3.00]} (3. Bb5) (3. Bb5 a6) *\r\n");
    // Nothing but additions: taking them out gives the game back byte for byte.
    std::string stripped = out;
    for (const char* added :
         {"[%eval 0.00] ", " {[%eval 1.00]}", "\r\n(1... d5 2. exd5)", "[%eval -2.00]", " (2. Nc3)",
          " {[%eval -2.00]}", " {[%eval -3.00]}", " (3. Bb5 a6)"}) {
        const std::size_t at = stripped.find(added);
        ASSERT_NE(at, std::string::npos) << added;
        stripped.erase(at, std::string(added).size());
    }
    EXPECT_EQ(stripped, game);
}

TEST(GameAnnotator, WritesWhatIsDoneWhenTheEngineDies) {
    ScriptedEvaluator e;
    e.scores = {{0, Cp(100, {"d2d4"})}, {1, Cp(100)}};
    e.diesAt = 3;
    const engine::AnnotationOutcome out =
        engine::AnnotateGame("1. e4 e5 2. Nf3 Nc6 *\r\n", Initial(), {}, e);
    EXPECT_FALSE(out.complete);
    EXPECT_EQ(out.failure, "The engine ended unexpectedly.");
    // Black's e5 is marked without a line: the engine gave none.
    EXPECT_EQ(out.movetext,
              "1. e4 $4 {[%eval -1.00]} (1. d4) e5 $2 {[%eval 0.00]} 2. Nf3 Nc6 *\r\n");
}

TEST(GameAnnotator, UciEngineScriptedAndDying) {
    const std::string script =
        ::testing::TempDir() + "annotator-script-" + std::to_string(::getpid());
    std::ofstream(script) << "0 cp 100 pv d2d4 d7d5\n1 cp 100 pv e7e5\n3 die\n";
    engine::UciEvaluator uci;
    ASSERT_EQ(uci.Start({kFakeEngine, "scores", "/dev/null", script}, 16, {500, 0}).message, "");
    uci.NewGame();
    const engine::AnnotationOutcome out =
        engine::AnnotateGame("1. e4 e5 2. Nf3 Nc6 *\r\n", Initial(), {}, uci);
    EXPECT_FALSE(out.complete);
    EXPECT_EQ(out.failure, "The engine ended unexpectedly.");
    EXPECT_EQ(out.movetext,
              "1. e4 $4 {[%eval -1.00]} (1. d4 d5) e5 {[%eval 0.00]} 2. Nf3 Nc6 *\r\n");
    std::remove(script.c_str());
}

}  // namespace

namespace {

TEST(AnnotationChoices, ReadOrRefused) {
    struct Case {
        engine::AnnotationChoices c;
        const char* problem;  // "" for choices that are used
    };
    engine::AnnotationChoices nodes;
    nodes.byNodes = true;
    nodes.nodes = "5000";
    engine::AnnotationChoices badNodes = nodes;
    badNodes.nodes = "5e3";
    engine::AnnotationChoices badTime;
    badTime.seconds = "0.05";
    engine::AnnotationChoices noSide;
    noSide.white = noSide.black = false;
    engine::AnnotationChoices disorder;
    disorder.mistake = "3";
    const Case cases[] = {
        {{}, ""},
        {nodes, ""},
        {badNodes, "The node count must be a whole number from 1 to 1000000000."},
        {badTime, "The time per move must be a number of seconds from 0.1 to 3600."},
        {noSide, "Choose White, Black or both to annotate."},
        {disorder, "The marks need losses in pawns with 0 < ?! <= ? <= ?? (as 0.5, 1.0, 2.0)."},
    };
    for (const Case& c : cases) {
        const auto request = engine::ReadAnnotationChoices(c.c);
        EXPECT_EQ(request.message, c.problem);
        EXPECT_EQ(request.ok, *c.problem == '\0') << c.problem;
    }
    EXPECT_EQ(engine::ReadAnnotationChoices({}).value.limit.movetimeMs, 1000);
    EXPECT_EQ(engine::ReadAnnotationChoices(nodes).value.limit.nodes, 5000);
}

}  // namespace
