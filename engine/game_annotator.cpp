#include "engine/game_annotator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "pgn/fen_writer.h"
#include "pgn/game_tree.h"

namespace engine {
namespace {

// A mate counts as far more than any material, before the cap of a decided game.
constexpr double kMatePawns = 1000.0;

// The longest line the additions make (the width of the moves box less its border).
constexpr std::size_t kLineWidth = 79;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t SkipBlanks(const std::string& s, std::size_t i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

// Past a NAG ("$12") or a run of move marks ("!?") that starts at `i`; `i` when none does.
std::size_t PastAnnotation(const std::string& s, std::size_t i) {
    std::size_t j = i;
    if (j < s.size() && s[j] == '$') {
        ++j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        return j > i + 1 ? j : i;
    }
    while (j < s.size() && (s[j] == '!' || s[j] == '?')) ++j;
    return j;
}

// Past the "}" of the comment whose "{" stands at `i`; npos when it is never closed.
std::size_t PastComment(const std::string& s, std::size_t i) {
    const std::size_t close = s.find('}', i + 1);
    return close == std::string::npos ? close : close + 1;
}

// Past the ")" closing the variation whose "(" stands at `i`, comments inside it read as
// comments; npos when it is never closed.
std::size_t PastVariation(const std::string& s, std::size_t i) {
    int depth = 0;
    for (std::size_t j = i; j < s.size(); ++j) {
        const char c = s[j];
        if (c == '{') {
            j = s.find('}', j + 1);
            if (j == std::string::npos) return j;
        } else if (c == ';') {
            j = s.find('\n', j + 1);
            if (j == std::string::npos) return j;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return j + 1;
        }
    }
    return std::string::npos;
}

// The score in pawns from the point of view of the side to move, capped where decided.
double CappedPawns(const UciScore& score, double decided) {
    double pawns = score.mate ? (score.value > 0 ? kMatePawns : -kMatePawns) : score.value / 100.0;
    return std::clamp(pawns, -decided, decided);
}

std::string UciOf(const pgn::TreeMove& m) {
    std::string text = m.played.from.Name() + m.played.to.Name();
    if (m.played.promotion)
        text += static_cast<char>(std::tolower(static_cast<unsigned char>(m.played.promotion)));
    return text;
}

}  // namespace

int MarkNag(double lossPawns, const AnnotationSettings& settings) {
    // A hundredth of a pawn below a threshold is the engine's rounding, not a better move.
    constexpr double kSlack = 1e-9;
    if (lossPawns + kSlack >= settings.blunder) return 4;
    if (lossPawns + kSlack >= settings.mistake) return 2;
    if (lossPawns + kSlack >= settings.inaccuracy) return 6;
    return 0;
}

std::string EvalText(const UciScore& score, bool whiteToMove) {
    const int value = whiteToMove ? score.value : -score.value;
    if (score.mate) return "#" + std::to_string(value);
    char text[32];
    std::snprintf(text, sizeof text, "%s%d.%02d", value < 0 ? "-" : "", std::abs(value) / 100,
                  std::abs(value) % 100);
    return text;
}

GameAnnotator::GameAnnotator(std::string movetext, const position::PositionRecord& start,
                             AnnotationSettings settings)
    : movetext_(std::move(movetext)), settings_(settings) {
    const pgn::GameTree tree = pgn::ReadGameTree(movetext_, start);
    startFen_ = pgn::PositionToFen(start, 1);
    Ply first;
    first.position = start;
    plies_.push_back(first);
    for (int ply = 2;; ++ply) {
        const int m = tree.MainLineMove(ply);
        if (m < 0) break;
        Ply p;
        p.move = m;
        p.position = tree.PositionAfter(m);
        p.uci = UciOf(tree.Move(m));
        plies_.push_back(std::move(p));
    }
    for (std::size_t k = 0; k < plies_.size(); ++k) {
        Ply& p = plies_[k];
        const platform::Status analysable = CheckAnalysable(p.position);
        const std::string& problem = analysable.message;
        p.terminal = problem == "Checkmate" || problem == "Stalemate";
        p.evaluable = analysable.ok;
        p.linked = k == 0 ? p.evaluable : plies_[k - 1].linked;
        if (p.terminal) p.score = PositionScore{UciScore{problem == "Checkmate", 0, false}, {}};
    }
    // Every position before or after a move of an annotated side, in the order of the game.
    std::vector<bool> want(plies_.size(), false);
    for (std::size_t k = 1; k < plies_.size(); ++k) {
        const bool white = plies_[k - 1].position.SideToMove == position::Side::White;
        if (white ? settings_.white : settings_.black) want[k - 1] = want[k] = true;
    }
    for (std::size_t k = 0; k < plies_.size(); ++k) {
        if (want[k] && plies_[k].evaluable) wanted_.push_back(k);
    }
}

std::optional<EnginePosition> GameAnnotator::Next() const {
    if (next_ >= wanted_.size()) return std::nullopt;
    const std::size_t k = wanted_[next_];
    // A Chess960 game's castlings go to the engine as the king taking its rook, as its moves
    // are stored.
    const bool chess960 = plies_[k].position.Chess960;
    if (!plies_[k].linked) return EnginePosition{pgn::PositionToFen(plies_[k].position, 1), {}, chess960};
    EnginePosition given{startFen_, {}, chess960};
    for (std::size_t i = 1; i <= k; ++i) given.moves.push_back(plies_[i].uci);
    return given;
}

void GameAnnotator::Supply(const PositionScore& score) {
    if (next_ >= wanted_.size()) return;
    plies_[wanted_[next_]].score = score;
    ++next_;
}

bool GameAnnotator::Annotated(std::size_t k) const {
    const bool white = plies_[k - 1].position.SideToMove == position::Side::White;
    return (white ? settings_.white : settings_.black) && plies_[k - 1].score && plies_[k].score;
}

std::string GameAnnotator::Result() const {
    const pgn::GameTree tree = pgn::ReadGameTree(movetext_, plies_.front().position);
    const std::string& s = movetext_;
    // What goes in where, 0-based; texts for the same place in the order they were made.
    std::map<std::size_t, std::string> inserts;
    for (std::size_t k = 1; k < plies_.size(); ++k) {
        if (!Annotated(k)) continue;
        const Ply& before = plies_[k - 1];
        const Ply& after = plies_[k];
        const pgn::TreeMove& move = tree.Move(after.move);
        // The mover's point of view: what it could have had, and what the move left it.
        const double best = CappedPawns(before.score->score, settings_.decided);
        const double kept = -CappedPawns(after.score->score, settings_.decided);
        const std::vector<std::string>& pv = before.score->pv;
        // A move the engine itself names best is not marked, whatever two searches said.
        const bool engineMove = !pv.empty() && pv.front() == after.uci;
        const int nag = engineMove ? 0 : MarkNag(best - kept, settings_);
        const bool marked = std::any_of(move.nags.begin(), move.nags.end(),
                                        [](std::uint16_t n) { return n >= 1 && n <= 6; });

        std::size_t q = move.textEnd - 1;  // past the token and its marks
        for (std::size_t j = PastAnnotation(s, SkipBlanks(s, q)); j != SkipBlanks(s, q);
             j = PastAnnotation(s, SkipBlanks(s, q)))
            q = j;
        if (nag != 0 && !marked) inserts[q] += " $" + std::to_string(nag);
        if (!after.terminal) {
            const std::string eval =
                "[%eval " +
                EvalText(after.score->score, after.position.SideToMove == position::Side::White) +
                "]";
            const std::size_t brace = SkipBlanks(s, q);
            if (brace < s.size() && s[brace] == '{') {
                inserts[brace + 1] +=
                    brace + 1 < s.size() && s[brace + 1] == '}' ? eval : eval + " ";
            } else {
                inserts[q] += " {" + eval + "}";
            }
        }
        if (nag == 0 || pv.empty()) continue;
        // The best line goes after the move's comments and the variations it already has.
        std::size_t r = q;
        for (;;) {
            const std::size_t j = SkipBlanks(s, r);
            std::size_t past = j;
            if (j < s.size() && s[j] == '{')
                past = PastComment(s, j);
            else if (j < s.size() && s[j] == '(')
                past = PastVariation(s, j);
            else
                past = PastAnnotation(s, j);
            if (past == j) break;
            r = past;
            if (r == std::string::npos) break;
        }
        if (r == std::string::npos) continue;  // a comment or variation left open runs to the end
        const std::vector<std::string> line(
            pv.begin(),
            pv.begin() + std::min<std::ptrdiff_t>(settings_.variationPlies,
                                                  static_cast<std::ptrdiff_t>(pv.size())));
        std::string words;
        for (const std::string& w : LineToSan(before.position, line))
            words += (words.empty() ? "" : " ") + w;
        if (!words.empty()) inserts[r] += " (" + words + ")";
    }
    // Each addition that starts with a blank begins a new line instead where it would carry
    // its line past kLineWidth: the lines stay readable and within what PGN readers take. Such
    // a place lies outside every comment, so only blanks of the additions become line ends.
    std::string out;
    out.reserve(s.size() + s.size() / 2);
    std::size_t from = 0;
    std::size_t column = 0;
    auto copy = [&](std::string_view text) {
        out += text;
        const std::size_t lineEnd = text.find_last_of("\r\n");
        column =
            lineEnd == std::string_view::npos ? column + text.size() : text.size() - lineEnd - 1;
    };
    for (const auto& [at, text] : inserts) {
        copy(std::string_view(s).substr(from, at - from));
        from = at;
        std::string_view added = text;
        while (!added.empty()) {
            // One piece: a blank and what follows it up to the next blank that starts a piece.
            std::size_t next = added.find(" {", 1);
            for (const char* start : {" $", " ("}) next = std::min(next, added.find(start, 1));
            const std::string_view piece = added.substr(0, next);
            if (piece.front() == ' ' && column > 0 && column + piece.size() > kLineWidth) {
                copy("\r\n");
                copy(piece.substr(1));
            } else {
                copy(piece);
            }
            added.remove_prefix(piece.size());
        }
    }
    copy(std::string_view(s).substr(from));
    return out;
}

AnnotationOutcome AnnotateGame(const std::string& movetext, const position::PositionRecord& start,
                               const AnnotationSettings& settings, PositionEvaluator& evaluator,
                               const std::function<bool()>& stop) {
    GameAnnotator annotator(movetext, start, settings);
    AnnotationOutcome outcome;
    while (std::optional<EnginePosition> next = annotator.Next()) {
        if (stop && stop()) break;
        platform::Result<PositionScore> score = evaluator.Evaluate(*next);
        if (!score) {
            outcome.failure = score.message;
            break;
        }
        annotator.Supply(score.value);
    }
    outcome.complete = annotator.Done() == annotator.Total();
    outcome.movetext = annotator.Result();
    return outcome;
}

}  // namespace engine
