#include "pgn/replay.h"

#include <algorithm>

#include "pgn/move_play.h"
#include "pgn/move_token.h"
#include "pgn/movetext_reader.h"
#include "position/legality.h"

namespace pgn {
namespace {

using position::PositionBuffers;
using position::PositionRecord;

bool InCheck(const PositionRecord& p) {
    bool white = p.SideToMove == 'W';
    int king = white ? p.KingSquares[0] : p.KingSquares[1];
    return position::IsSquareAttacked(p, king, white ? position::kWhite : position::kBlack);
}

class Replayer : public MovetextVisitor {
public:
    Replayer(std::string_view text, PositionBuffers& buffers, PositionStore& store,
             ReplayVisitor* visitor)
        : text_(text), buffers_(buffers), store_(store), visitor_(visitor) {}

    ReplayOutcome Run() {
        outcome_.LastPly = 1;
        position::CopyPosition(buffers_, position::kCopyCurrentToWork);
        if (!store_.WritePly(1, buffers_.Current())) {
            StoreFailed();
            return std::move(outcome_);
        }
        outcome_.SideToMoveInCheck = InCheck(buffers_.Current());
        if (visitor_) visitor_->OnStart(buffers_.Current());
        bool reachedEnd = ReadMovetext(text_, *this);
        if (!store_.Flush()) {
            StoreFailed();
        } else if (reachedEnd && visitor_) {
            visitor_->OnFinished(Pending(text_.size() + 1), buffers_.Current());
        }
        return std::move(outcome_);
    }

    bool OnToken(std::string_view token, std::size_t start) override {
        if (pendingStart_ == 0) pendingStart_ = start;
        MoveToken move = ParseMoveToken(token);
        std::size_t after = start + token.size();  // the separator that closed the token
        switch (move.kind) {
            case TokenKind::Skip: return true;
            case TokenKind::EndOfGame:
                if (visitor_) visitor_->OnFinished(Pending(after), buffers_.Current());
                return false;
            case TokenKind::CastleKingSide:
            case TokenKind::CastleQueenSide:
            case TokenKind::NullMove:
            case TokenKind::Move: return Played(Play(move, token), after);
        }
        return true;
    }

    void OnCommentOpen(std::size_t bracePos) override {
        outcome_.Comments.push_back({outcome_.LastPly, bracePos});
        if (visitor_) visitor_->OnCommentOpened(Pending(bracePos), buffers_.Current());
        pendingStart_ = 0;
    }

    void OnCommentClose(std::size_t bracePos, std::size_t closePos) override {
        if (visitor_) visitor_->OnCommentText(text_.substr(bracePos, closePos - bracePos - 1));
    }

private:
    enum class Result { Done, NotDone, StoreFailed };

    // The text from the first token after the last hand-over up to, not including, `end`.
    std::string_view Pending(std::size_t end) const {
        if (pendingStart_ == 0 || end <= pendingStart_) return {};
        return text_.substr(pendingStart_ - 1, end - pendingStart_);
    }

    // The move of the token, accepted into buffer 1 and stored as the next record.
    Result Play(const MoveToken& move, std::string_view token) {
        TokenPlay play = PlayMoveToken(move, token, buffers_);
        if (!play.squareMessage.empty()) outcome_.messages.push_back(play.squareMessage);
        if (!play.done) return Result::NotDone;
        if (!store_.WritePly(outcome_.LastPly + 1, buffers_.Current())) return Result::StoreFailed;
        ++outcome_.LastPly;
        outcome_.SideToMoveInCheck = InCheck(buffers_.Current());
        if (visitor_) visitor_->OnMovePlayed(buffers_.Current(), outcome_.LastPly);
        return Result::Done;
    }

    bool Played(Result r, std::size_t after) {
        if (r == Result::Done) return true;
        if (r == Result::StoreFailed) {
            StoreFailed();
        } else {
            outcome_.ok = false;
            outcome_.messages.push_back(GameScoreError(text_, after));
        }
        return false;
    }

    // Positions the store may have lost are no longer part of the game.
    void StoreFailed() {
        std::int64_t saved = store_.UnsavedFrom() - 1;
        if (saved < outcome_.LastPly) outcome_.LastPly = static_cast<int>(std::max<std::int64_t>(saved, 0));
        outcome_.ok = false;
        std::string reason = store_.LastError();
        // The buffers are to hold the last stored position, as after any other stop.
        PositionRecord last;
        if (outcome_.LastPly >= 1 && store_.ReadPly(outcome_.LastPly, last)) {
            buffers_.Current() = last;
            position::CopyPosition(buffers_, position::kCopyCurrentToWork);
        }
        outcome_.messages.push_back("The position store could not be written: " + reason);
    }

    std::string_view text_;
    PositionBuffers& buffers_;
    PositionStore& store_;
    ReplayVisitor* visitor_;
    ReplayOutcome outcome_;
    std::size_t pendingStart_ = 0;
};

}  // namespace

std::string GameScoreError(std::string_view movetext, std::size_t at) {
    std::size_t from = at > 10 ? at - 11 : 0;  // 0-based start of the 20 characters
    std::string message(kGameScoreErrorPrefix);
    if (from < movetext.size()) message += movetext.substr(from, 20);
    return message;
}

ReplayOutcome ReplayMovetext(std::string_view movetext, PositionBuffers& buffers,
                             PositionStore& store, ReplayVisitor* visitor) {
    Replayer replayer(movetext, buffers, store, visitor);
    return replayer.Run();
}

}  // namespace pgn
