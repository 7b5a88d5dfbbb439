#include "pgn/game_tree.h"

#include <algorithm>

#include "pgn/move_play.h"
#include "pgn/move_token.h"
#include "pgn/movetext_reader.h"
#include "pgn/replay.h"

namespace pgn {

using position::PositionRecord;

class GameTreeBuilder : public MovetextVisitor {
public:
    GameTreeBuilder(std::string_view text, const PositionRecord& start,
                    const TreeMoveObserver* observer = nullptr)
        : text_(text), observer_(observer) {
        tree_.start_ = start;
        tree_.lines_.push_back(TreeLine{});
        levels_.push_back(Level{0, -1, start, start, false, {}});
    }

    // Moves the tree out, so a builder serves for one call.
    GameTree Build() {
        ReadMovetext(text_, *this);
        return std::move(tree_);
    }

    bool SeesVariations() const override { return true; }

    bool OnToken(std::string_view token, std::size_t start) override {
        if (skipDepth_ > 0 || levels_.back().ended) return true;
        Level& level = levels_.back();
        const bool mainLine = levels_.size() == 1;
        MoveToken move = ParseMoveToken(token);
        if (move.kind == TokenKind::Skip) return true;
        if (move.kind == TokenKind::EndOfGame) {
            level.ended = true;
            return !mainLine;
        }
        buffers_[1] = level.after;
        buffers_[2] = level.after;
        TokenPlay play = PlayMoveToken(move, token, buffers_);
        if (!play.done) {
            EndLine(level, GameScoreError(text_, start + token.size()));
            return !mainLine;
        }

        TreeLine& line = tree_.lines_[static_cast<std::size_t>(level.line)];
        TreeMove m;
        m.parent = level.last != -1 ? level.last : line.startParent;
        m.line = level.line;
        m.ply = (m.parent == -1 ? 1 : tree_.Move(m.parent).ply) + 1;
        m.played = play.move;
        m.sanPos = start;
        m.san = std::string(token);
        std::size_t end = start - 1 + token.size();
        while (end < text_.size() && std::string_view("+#!?").find(text_[end]) != std::string_view::npos)
            ++end;
        m.textEnd = end + 1;
        // NAGs written before the line's first move go with it, ahead of its own.
        m.nags = level.leadingNags;
        level.leadingNags = {};
        const int index = static_cast<int>(tree_.moves_.size());
        tree_.moves_.push_back(std::move(m));
        if (level.last != -1)
            tree_.moves_[static_cast<std::size_t>(level.last)].next = index;
        else
            line.firstMove = index;
        if (mainLine) tree_.mainLine_.push_back(index);
        level.last = index;
        level.before = level.after;
        level.after = buffers_[1];
        if (observer_ != nullptr && *observer_) (*observer_)(tree_, index, level.after);
        return true;
    }

    void OnCommentOpen(std::size_t bracePos) override {
        if (skipDepth_ > 0 || levels_.back().ended) return;
        const Level& level = levels_.back();
        // After the line's last move read so far; after a variation's ")" that is the move
        // the variation hangs from.
        std::vector<std::size_t>& comments =
            level.last != -1 ? tree_.moves_[static_cast<std::size_t>(level.last)].comments
                             : tree_.lines_[static_cast<std::size_t>(level.line)].comments;
        comments.push_back(bracePos);
    }

    void OnNag(std::size_t, int nag) override {
        if (skipDepth_ > 0 || levels_.back().ended || nag <= 0) return;
        Level& level = levels_.back();
        auto& nags = level.last != -1 ? tree_.moves_[static_cast<std::size_t>(level.last)].nags
                                      : level.leadingNags;
        auto free = std::find(nags.begin(), nags.end(), 0);
        if (free != nags.end()) *free = static_cast<std::uint16_t>(nag);
    }

    void OnVariationOpen(std::size_t parenPos) override {
        if (skipDepth_ > 0 || levels_.back().ended) {
            ++skipDepth_;
            return;
        }
        const Level& outer = levels_.back();
        if (outer.last == -1 || static_cast<int>(levels_.size()) > GameTree::kMaxDepth) {
            // Nothing to replace yet (or too deep): the variation is passed over whole.
            ++skipDepth_;
            tree_.errors_.push_back(GameScoreError(text_, parenPos));
            return;
        }
        const int replaced = outer.last;
        TreeLine line;
        line.replaces = replaced;
        line.startParent = tree_.Move(replaced).parent;
        line.depth = static_cast<int>(levels_.size());
        const int index = static_cast<int>(tree_.lines_.size());
        // Linked behind the last variation of the same move read so far, which is kept, so
        // that a move with any number of variations costs the same for each.
        if (lastVariation_.size() <= static_cast<std::size_t>(replaced)) {
            lastVariation_.resize(tree_.moves_.size(), -1);
        }
        int& last = lastVariation_[static_cast<std::size_t>(replaced)];
        if (last == -1) {
            tree_.moves_[static_cast<std::size_t>(replaced)].firstVariation = index;
        } else {
            TreeLine& previous = tree_.lines_[static_cast<std::size_t>(last)];
            previous.nextSibling = index;
            line.number = previous.number + 1;
        }
        last = index;
        tree_.lines_.push_back(std::move(line));
        levels_.push_back(Level{index, -1, outer.before, outer.before, false, {}});
    }

    void OnVariationClose(std::size_t) override {
        if (skipDepth_ > 0) {
            --skipDepth_;
        } else if (levels_.size() > 1) {
            // The main line is never popped, so a stray ")" has no effect.
            levels_.pop_back();
        }
    }

private:
    struct Level {
        int line;
        int last;               // the last move read in the line, -1 before its first
        PositionRecord before;  // the position before `last`
        PositionRecord after;   // the position after `last`: where the line goes on
        bool ended;             // a move could not be played, or the result 0-1 came
        std::array<std::uint16_t, 4> leadingNags;  // NAGs read before the line's first move
    };

    void EndLine(Level& level, std::string message) {
        level.ended = true;
        tree_.errors_.push_back(message);
        tree_.lines_[static_cast<std::size_t>(level.line)].error = std::move(message);
    }

    std::string_view text_;
    const TreeMoveObserver* observer_;
    GameTree tree_;
    std::vector<Level> levels_;  // the lines open at the reading point, the main line first
    int skipDepth_ = 0;          // parentheses open inside a variation being passed over
    std::vector<int> lastVariation_;  // per move: the last line read that replaces it, or -1
    position::PositionBuffers buffers_;
};

GameTree ReadGameTree(std::string_view movetext, const PositionRecord& start) {
    return GameTreeBuilder(movetext, start).Build();
}

GameTree ReadGameTree(std::string_view movetext, const PositionRecord& start,
                      const TreeMoveObserver& observer) {
    return GameTreeBuilder(movetext, start, &observer).Build();
}

int GameTree::MainLineMove(int ply) const {
    const int k = ply - 2;
    if (k < 0 || k >= static_cast<int>(mainLine_.size())) return -1;
    return mainLine_[static_cast<std::size_t>(k)];
}

// Finds the last move that starts at or before the position, then rejects it if the position lies
// at or past its textEnd, as in a gap or a comment.
int GameTree::MoveAt(std::size_t pos) const {
    // Moves are stored in the order of the text.
    auto after = std::upper_bound(moves_.begin(), moves_.end(), pos,
                                  [](std::size_t p, const TreeMove& m) { return p < m.sanPos; });
    if (after == moves_.begin()) return -1;
    const TreeMove& m = *(after - 1);
    if (pos >= m.textEnd) return -1;
    return static_cast<int>(after - 1 - moves_.begin());
}

int GameTree::NextInLine(int m) const {
    if (m == -1) return Line(0).firstMove;
    return Move(m).next;
}

std::vector<int> GameTree::VariationsOf(int m) const {
    std::vector<int> out;
    if (m < 0) return out;
    for (int l = Move(m).firstVariation; l != -1; l = Line(l).nextSibling) out.push_back(l);
    return out;
}

// The count includes the line itself; the main line, which replaces nothing, gives 1.
int GameTree::SiblingCount(int l) const {
    const TreeLine& line = Line(l);
    if (line.replaces < 0) return 1;
    return static_cast<int>(VariationsOf(line.replaces).size());
}

PositionRecord GameTree::PositionAfter(int m) const {
    std::vector<int> path;
    for (int k = m; k != -1; k = Move(k).parent) path.push_back(k);
    position::PositionBuffers buffers;
    buffers[1] = start_;
    buffers[2] = start_;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const TreeMove& move = Move(*it);
        ReplayKnownMove(buffers, move.played, move.san.substr(0, 8));
    }
    return buffers[1];
}

std::vector<std::string> GameTree::Errors() const { return errors_; }

}  // namespace pgn
