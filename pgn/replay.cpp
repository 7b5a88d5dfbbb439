#include "pgn/replay.h"

#include <algorithm>

#include "pgn/move_token.h"
#include "pgn/movetext_reader.h"
#include "position/legality.h"
#include "position/move_execution.h"

namespace pgn {
namespace {

using position::PositionBuffers;
using position::PositionRecord;

bool IsPromotionPiece(char letter) {
    return letter == 'Q' || letter == 'R' || letter == 'B' || letter == 'N';
}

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
            case TokenKind::CastleQueenSide: {
                bool white = buffers_.Current().SideToMove == 'W';
                int from = white ? position::kE1 : position::kE8;
                int to = move.kind == TokenKind::CastleKingSide
                             ? (white ? position::kG1 : position::kG8)
                             : (white ? position::kC1 : position::kC8);
                return Played(Try(from, to, 0, token), after);
            }
            case TokenKind::Move: return Played(PlayMove(move, token), after);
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

    Result PlayMove(const MoveToken& move, std::string_view token) {
        position::SquareLookup target = position::SquareFromName(move.targetText);
        if (!target.ok()) {
            outcome_.messages.push_back(target.message);
            return Result::NotDone;
        }
        // A pawn reaching the last rank must name its piece, and only such a move may name
        // one: anything else would leave a pawn on the last rank or change a piece's kind.
        int row = target.square / 8;
        bool promotes = move.piece == 'P' && (row == 0 || row == 7);
        if (promotes ? !IsPromotionPiece(move.promotion) : move.promotion != 0) return Result::NotDone;

        const PositionRecord& current = buffers_.Current();
        int colour = current.SideToMove == 'W' ? position::kWhite : position::kBlack;
        for (int from = 0; from < 64; ++from) {
            const position::SquareEntry& e = current.Squares[from];
            if (e.Piece != move.piece || e.Colour != colour) continue;
            if (move.originFile != -99 && from % 8 != move.originFile) continue;
            if (move.originRow != -99 && from / 8 != move.originRow) continue;
            Result r = Try(from, target.square, move.promotion, token);
            if (r != Result::NotDone) return r;
        }
        return Result::NotDone;
    }

    // One trial from `from` to `to`; on success the position is accepted and stored.
    Result Try(int from, int to, char promotion, std::string_view token) {
        if (position::TryMove(buffers_, from, to) == position::kIllegal) return Result::NotDone;
        PositionRecord& work = buffers_.Work();
        if (promotion != 0) work.Squares[to].Piece = promotion;
        position::SetLastMove(work, token.substr(0, 8));
        position::CopyPosition(buffers_, position::kCopyWorkToCurrent);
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
