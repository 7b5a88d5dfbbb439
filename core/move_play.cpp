// Playing a move in the session by the trial protocol.
#include "core/move_play.h"

#include "pgn/position_store.h"
#include "position/chess960_drop.h"
#include "position/legal_moves.h"
#include "position/legality.h"
#include "position/move_execution.h"
#include "position/move_refusal.h"
#include "position/san.h"

namespace core {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool EndsToken(char c) { return IsBlank(c) || c == '{' || c == '}' || c == ';' || c == '(' || c == ')'; }

// A move number ("12", "12.", "12..."), which belongs to the move after it.
bool IsMoveNumber(std::string_view token) {
    std::size_t k = 0;
    while (k < token.size() && IsDigit(token[k])) ++k;
    if (k == 0) return false;
    while (k < token.size() && token[k] == '.') ++k;
    return k == token.size();
}

bool IsResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// The index just past the text skipped from `i` on: a comment to its closing brace or to the
// end of its line, a variation to its matching parenthesis (nested ones included).
std::size_t SkipAside(std::string_view text, std::size_t i) {
    const char open = text[i];
    if (open == '{') {
        const std::size_t close = text.find('}', i + 1);
        return close == std::string_view::npos ? text.size() : close + 1;
    }
    if (open == ';') {
        const std::size_t eol = text.find('\n', i + 1);
        return eol == std::string_view::npos ? text.size() : eol + 1;
    }
    if (open == '(') {
        int depth = 0;
        for (; i < text.size(); ++i) {
            if (text[i] == '{') {
                i = SkipAside(text, i) - 1;
            } else if (text[i] == '(') {
                ++depth;
            } else if (text[i] == ')' && --depth == 0) {
                return i + 1;
            }
        }
        return text.size();
    }
    return i + 1;  // a stray closing brace or parenthesis
}

}  // namespace

std::size_t MoveTextCut(std::string_view text, int moves) {
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t numberAt = kNone;  // where the number of the next move stands
    int seen = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (c == '{' || c == '}' || c == ';' || c == '(' || c == ')') {
            i = SkipAside(text, i);
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !EndsToken(text[i])) ++i;
        const std::string_view token = text.substr(start, i - start);
        if (IsMoveNumber(token)) {
            if (numberAt == kNone) numberAt = start;
            continue;
        }
        if (token[0] == '$' || IsResult(token)) continue;
        // A move ("e4", or "1.e4" with its number run into it).
        if (seen == moves) return numberAt == kNone ? start : numberAt;
        ++seen;
        numberAt = kNone;
    }
    return text.size();
}

void AppendMoveText(std::string& text, const position::PositionRecord& before, bool firstOfLine,
                    std::string_view san) {
    if (!text.empty() && !IsBlank(text.back())) text += ' ';
    const std::string n = std::to_string(before.FullmoveNumber);
    if (before.SideToMove == position::Side::White)
        text += n + ". ";
    else if (firstOfLine)
        text += n + "... ";  // Black's move opens the game or the analysis line
    text += san;
}

MoveOutcome PlayMove(AppState& state, position::Square from, position::Square to,
                     std::string_view movesText, const PromotionChooser& promote) {
    MoveOutcome out;
    position::PositionBuffers& buffers = state.PositionBuffers;
    // A Chess960 king dropped where castling takes it castles, as if dropped on its rook.
    to = position::Chess960KingDropTarget(buffers[1], from, to);
    // The piece picked up must still be one of the side to move: a position shown since the
    // pick-up (a step back, another game) may hold anything on that square.
    const position::SquareEntry& mover = buffers[1].Squares[from.Index()];
    const position::Side side = buffers[1].SideToMove == position::Side::White
                                    ? position::Side::White
                                    : position::Side::Black;
    const bool stillThere = position::IsPieceLetter(mover.Piece) && mover.Colour == side;
    const position::MoveCode code = to == from || !stillThere
                                        ? position::MoveCode::Illegal()
                                        : position::TestMove(buffers, from, to);
    if (!code.IsLegal()) {
        // Putting the piece down on its own square, or a piece gone since the pick-up, needs
        // no reason.
        if (to != from && stillThere) out.message = position::MoveRefusalReason(buffers[1], from, to);
        return out;
    }

    position::ApplyMove(buffers, from, to, code);
    if (!position::KingSafeAfterMove(buffers)) {
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        out.status = MoveStatus::KingInCheck;
        out.message = std::string(kKingInCheckMessage);
        return out;
    }
    if (position::FindPromotionSquare(buffers) && !(promote && promote(buffers))) {
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        out.status = MoveStatus::NoPromotion;
        return out;
    }

    const position::PositionRecord before = buffers[1];
    const std::string san = position::MoveToSan(buffers, from, to);
    // The moves of the line up to the current position stay; a move played at an earlier
    // position than the last one replaces the rest, as the board and the store do.
    const int lineStart = state.AnalysisMode ? state.AnalysisReturnPly : 1;
    const int kept = state.CurrentPly - lineStart;
    std::string text(movesText);
    if (state.CurrentPly < state.LastPly) text.resize(MoveTextCut(text, kept));
    AppendMoveText(text, before, kept <= 0 || MoveTextCut(text, 0) == text.size(), san);
    position::SetLastMove(buffers[2], san);
    position::CopyPosition(buffers, position::kCopyWorkToCurrent);

    // The new position is stored before anything else changes, so that a failed write leaves
    // the game as it was.
    pgn::FilePositionStore store(state.AnalysisMode ? state.AnalysisStoreFile
                                                          : state.PlyStoreFile);
    if (!store.WritePly(state.CurrentPly + 1, buffers[1]) || !store.Flush()) {
        buffers[1] = before;
        position::CopyPosition(buffers, position::kCopyCurrentToWork);
        out.status = MoveStatus::StoreFailed;
        out.message = store.LastError();
        return out;
    }
    state.CurrentPly += 1;
    state.LastPly = state.CurrentPly;

    const position::GameEnd end = position::CheckGameEnd(buffers);
    state.SideToMoveInCheck = end.sideToMoveInCheck;
    out.status = MoveStatus::Played;
    out.movesText = text + end.suffix;
    out.gameEnd = end.message;
    out.legalMoves = end.legalMoves.text;
    state.LegalMovesText = out.legalMoves;
    // A move that leaves no legal reply ends an entered game; an analysis is no game of its own.
    if (end.legalMoves.count == 0 && !state.AnalysisMode)
        out.result = !end.sideToMoveInCheck                       ? pgn::ResultOption::Draw
                     : before.SideToMove == position::Side::White ? pgn::ResultOption::WhiteWins
                                                                  : pgn::ResultOption::BlackWins;
    return out;
}

}  // namespace core
