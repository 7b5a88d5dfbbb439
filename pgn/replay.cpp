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
    bool white = p.SideToMove == position::Side::White;
    const position::Square king = white ? p.KingSquares[0] : p.KingSquares[1];
    return position::IsSquareAttacked(p, king,
                                      white ? position::Side::White : position::Side::Black);
}

class Replayer : public MovetextVisitor {
public:
    Replayer(std::string_view text, PositionBuffers& buffers, PositionStore& store,
             ReplayVisitor* visitor)
        : text_(text), buffers_(buffers), store_(store), visitor_(visitor) {}

    ReplayOutcome Run() {
        outcome_.LastPly = 1;
        // Both buffers must start alike, since moves are made in buffer 2 before buffer 1 accepts
        // them.
        position::CopyPosition(buffers_, position::kCopyCurrentToWork);
        if (!store_.WritePly(1, buffers_.Current())) {
            StoreFailed();
            return std::move(outcome_);
        }
        outcome_.SideToMoveInCheck = InCheck(buffers_.Current());
        if (visitor_) visitor_->OnStart(buffers_.Current());
        bool reachedEnd = ReadMovetext(text_, *this);
        // The store may still hold records back, so a write can fail as late as here. Flushing
        // comes before OnFinished, so at the end of the text the visitor hears of it only when the
        // flush succeeded.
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
        // The next token starts a new piece; otherwise the next hand-over would repeat these moves
        // and the comment.
        pendingStart_ = 0;
    }

    void OnCommentClose(std::size_t bracePos, std::size_t closePos) override {
        // The 1-based place of "{" is the 0-based place of the character after it. Braces at 7 and
        // 12 give substr(7, 4), the characters 8 to 11.
        if (visitor_) visitor_->OnCommentText(text_.substr(bracePos, closePos - bracePos - 1));
    }

private:
    enum class Result { Done, NotDone, StoreFailed };

    // The text from the first token after the last hand-over up to, not including, `end`.
    std::string_view Pending(std::size_t end) const {
        // In "1. e4 e5" with pendingStart_ 1 and end 6, this gives the five characters "1. e4".
        if (pendingStart_ == 0 || end <= pendingStart_) return {};
        return text_.substr(pendingStart_ - 1, end - pendingStart_);
    }

    // The move of the token, accepted into buffer 1 and stored as the next record.
    Result Play(const MoveToken& move, std::string_view token) {
        TokenPlay play = PlayMoveToken(move, token, buffers_);
        // Added before the done test, so that it stands ahead of the game score message.
        if (!play.squareMessage.empty()) outcome_.messages.push_back(play.squareMessage);
        if (!play.done) return Result::NotDone;
        // LastPly goes up only after the write succeeds, so a failed write is not counted.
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
        // If records 1 to 512 were written and the piece from 513 failed, LastPly falls to 512. A
        // store that reports no loss returns the largest value, and LastPly stays.
        std::int64_t saved = store_.UnsavedFrom() - 1;
        if (saved < outcome_.LastPly) outcome_.LastPly = static_cast<int>(std::max<std::int64_t>(saved, 0));
        outcome_.ok = false;
        // Copied now, because the ReadPly below may change the store's error text.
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

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the well-formed UTF-8 character at pos (shortest form, no surrogates, nothing past
// U+10FFFF); 1 for a byte that starts none.
std::size_t CharacterLengthAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    if (pos + length > text.size()) return 1;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < low || second > high) return 1;
    for (std::size_t k = 2; k < length; ++k) {
        if (!IsContinuation(text[pos + k])) return 1;
    }
    return length;
}

// Start of the character that holds the byte before pos (pos > 0).
std::size_t CharacterStartBefore(std::string_view text, std::size_t pos) {
    for (std::size_t back = 2; back <= 4 && back <= pos; ++back) {
        if (!IsContinuation(text[pos - back + 1])) break;
        if (CharacterLengthAt(text, pos - back) >= back) return pos - back;
    }
    return pos - 1;
}

}  // namespace

std::string GameScoreError(std::string_view movetext, std::size_t at) {
    // The excerpt counts characters, not bytes, so that it never begins or ends inside a
    // UTF-8 character; a byte that is no part of one (Windows-1252 text) is a character.
    std::size_t from = std::min(at > 0 ? at - 1 : 0, movetext.size());
    if (from < movetext.size()) from = CharacterStartBefore(movetext, from + 1);
    for (int i = 0; i < 10 && from > 0; ++i) from = CharacterStartBefore(movetext, from);
    std::size_t to = from;
    for (int i = 0; i < 20 && to < movetext.size(); ++i) to += CharacterLengthAt(movetext, to);
    std::string message(kGameScoreErrorPrefix);
    message += movetext.substr(from, to - from);
    return message;
}

ReplayOutcome ReplayMovetext(std::string_view movetext, PositionBuffers& buffers,
                             PositionStore& store, ReplayVisitor* visitor) {
    Replayer replayer(movetext, buffers, store, visitor);
    return replayer.Run();
}

}  // namespace pgn
