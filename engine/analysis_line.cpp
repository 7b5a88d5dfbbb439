/*
 * Turns a run of positions into what an engine is sent, and the engine's coordinate moves back
 * into SAN. On the way out, the first position is checked and each neighbouring pair is linked by
 * searching for the legal move between them. On the way back, the moves are replayed one after
 * another on local buffers and the resulting words are cut to a width. Buffer 1 holds the position
 * reached and buffer 2 the move being tried, so a move takes effect only when buffer 2 is copied
 * back.
 */
#include "engine/analysis_line.h"

#include "pgn/fen.h"
#include "position/legal_moves.h"
#include "position/move_execution.h"
#include "position/san.h"

namespace engine {
namespace {

// Any value but White counts as Black, so the result is one of the two sides even for a record
// with an unknown side to move.
position::Side SideColour(const position::PositionRecord& p) {
    return p.SideToMove == position::Side::White ? position::Side::White : position::Side::Black;
}

// Plays one coordinate move on buffer 1 by the trial protocol; false (buffers unchanged) when
// it is not legal there. On success `san` holds its SAN without a check sign.
bool PlayUciMove(position::PositionBuffers& b, std::string_view move, std::string& san) {
    // The caller must pass at least four characters: substr throws when its start lies past the
    // end of the text.
    const std::optional<position::Square> from = position::Square::FromName(move.substr(0, 2));
    const std::optional<position::Square> to = position::Square::FromName(move.substr(2, 2));
    if (!from || !to) return false;
    const position::SquareEntry mover = b[1].Squares[from->Index()];
    if (!position::IsPieceLetter(mover.Piece) || mover.Colour != SideColour(b[1])) return false;
    position::CopyPosition(b, position::kCopyCurrentToWork);
    if (!position::TryMove(b, *from, *to).IsLegal()) return false;
    // Both mismatches are refused: "e7e8" by a pawn lacks its piece, and "e2e4q" names one without
    // promoting. The tried move already stands in buffer 2 by then, so that buffer is reset from
    // buffer 1.
    const std::optional<position::Square> promotion = position::FindPromotionSquare(b);
    // A pawn reaching the last rank needs its piece named, and only such a move may name one.
    if (promotion.has_value() != (move.size() == 5)) {
        position::CopyPosition(b, position::kCopyCurrentToWork);
        return false;
    }
    // Turns 'q' into 'Q'. The piece must be in place before the SAN is made and before buffer 2
    // becomes the current position.
    if (promotion) b[2].Squares[promotion->Index()].Piece = static_cast<char>(move[4] - 'a' + 'A');
    san = position::MoveToSan(b, *from, *to);
    position::SetLastMove(b[2], san);
    position::CopyPosition(b, position::kCopyWorkToCurrent);
    return true;
}

}  // namespace

platform::Status CheckAnalysable(const position::PositionRecord& p) {
    // Counted by position::SideIndex: White first.
    int kings[2] = {0, 0};
    int men[2] = {0, 0};
    int pawns[2] = {0, 0};
    // -1 marks a king not found; the squares are used only after the count has proved one king of
    // each side.
    position::Square kingSquare[2] = {position::Square(-1), position::Square(-1)};
    for (int s = 0; s < 64; ++s) {
        const position::SquareEntry& e = p.Squares[s];
        if (!position::IsPieceLetter(e.Piece)) continue;
        const int side = position::SideIndex(e.Colour);
        ++men[side];
        if (e.Piece == 'P') ++pawns[side];
        if (e.Piece == 'K') {
            ++kings[side];
            kingSquare[side] = position::Square(s);
        }
        if (e.Piece == 'P' && (s < 8 || s >= 56))
            return platform::Failure{"A pawn stands on the first or last rank"};
    }
    if (kings[0] != 1 || kings[1] != 1)
        return platform::Failure{"The board needs one king of each side"};
    if (men[0] > 16 || men[1] > 16 || pawns[0] > 8 || pawns[1] > 8)
        return platform::Failure{"One side has more pieces than a game can give it"};
    if (!position::IsWhiteOrBlack(p.SideToMove))
        return platform::Failure{"The side to move is unknown"};
    // The order of the tests matters: Opposite needs a known side, and the attack test needs that
    // side's king square.
    const position::Side waiting = position::Opposite(p.SideToMove);
    if (position::IsSquareAttacked(p, kingSquare[position::SideIndex(waiting)], waiting))
        return platform::Failure{"The side not to move is in check"};

    position::PositionBuffers b;
    b[1] = p;
    // The king squares come from the scan above, so the values stored in the caller's record do
    // not matter.
    b[1].KingSquares = {kingSquare[0], kingSquare[1]};
    position::CopyPosition(b, position::kCopyCurrentToWork);
    bool any = false;
    position::ForEachLegalMove(
        b[1], b[2], [&any](const position::Move&, const position::PositionRecord&) { any = true; });
    if (any) return {};
    return platform::Failure{
        position::IsSquareAttacked(b[1], kingSquare[position::SideIndex(SideColour(p))],
                                   SideColour(p))
            ? "Checkmate"
            : "Stalemate"};
}

std::vector<std::string> LineToSan(const position::PositionRecord& start,
                                   const std::vector<std::string>& uciMoves) {
    std::vector<std::string> words;
    position::PositionBuffers b;
    b[1] = start;
    position::CopyPosition(b, position::kCopyCurrentToWork);
    for (const std::string& move : uciMoves) {
        // Side and number are read before the move is played, because PlayUciMove advances buffer
        // 1 to the next position.
        const position::Side side = b[1].SideToMove;
        const int number = b[1].FullmoveNumber;
        std::string san;
        if (move.size() < 4 || !PlayUciMove(b, move, san)) break;
        const position::GameEnd end = position::CheckGameEnd(b);
        // The suffix is "+ ", "# " or " ": only its sign belongs to the move.
        if (!end.suffix.empty() && end.suffix[0] != ' ') san += end.suffix[0];
        if (side == position::Side::White)
            words.push_back(std::to_string(number) + ". " + san);
        else if (words.empty())
            words.push_back(std::to_string(number) + "... " + san);
        else
            words.push_back(san);
    }
    return words;
}

// Stops at the first word that does not fit, even if a later one would. "12. Nf3" and "Nc6" need 7
// + 1 + 3 = 11 columns, so width 10 gives only "12. Nf3".
std::string FitWords(const std::vector<std::string>& words, int width) {
    std::string line;
    for (const std::string& w : words) {
        const std::size_t needed = line.size() + (line.empty() ? 0 : 1) + w.size();
        // A negative width is caught before the cast, which would turn it into a huge unsigned
        // number.
        if (width < 0 || needed > static_cast<std::size_t>(width)) break;
        if (!line.empty()) line += ' ';
        line += w;
    }
    return line;
}

}  // namespace engine

namespace engine {

// Tries the legal moves of `before` and keeps the first whose board and side to move match
// `after`. Castling rights and move counters are not compared.
std::optional<std::string> UciMoveBetween(const position::PositionRecord& before,
                                          const position::PositionRecord& after) {
    position::PositionRecord work = before;
    std::optional<std::string> found;
    position::ForEachLegalMove(
        before, work, [&](const position::Move& move, const position::PositionRecord& made) {
            const int to = move.to.Index();
            if (found || made.SideToMove != after.SideToMove) return;
            std::string promotion;
            for (int s = 0; s < 64; ++s) {
                const position::SquareEntry& m = made.Squares[s];
                const position::SquareEntry& a = after.Squares[s];
                // Colours are compared only where a piece stands, so a leftover colour on an empty
                // square cannot spoil a match.
                if (m.Piece != a.Piece ||
                    (position::IsPieceLetter(m.Piece) && m.Colour != a.Colour)) {
                    // Only the pawn that reached the last rank may differ: it became a piece.
                    if (s != to || m.Piece != 'P' || a.Piece == 'P' || a.Piece == 'K' ||
                        !position::IsPieceLetter(a.Piece))
                        return;
                    // The tried move still has a pawn on its target square, so the promoted piece
                    // is read from `after`: 'Q' on e8 gives "q", and the move becomes "e7e8q".
                    promotion = std::string(1, static_cast<char>(a.Piece - 'A' + 'a'));
                }
            }
            found = move.from.Name() + move.to.Name() + promotion;
        });
    return found;
}

}  // namespace engine

namespace engine {

EnginePosition EnginePositionOf(const std::vector<position::PositionRecord>& line) {
    EnginePosition result{pgn::PositionToFen(line.front(), 1), {}, line.back().Chess960};
    // A single position needs no linking, so its FEN is sent even when the check fails.
    bool linked = CheckAnalysable(line.front()).ok || line.size() == 1;
    for (std::size_t i = 1; linked && i < line.size(); ++i) {
        std::optional<std::string> move = UciMoveBetween(line[i - 1], line[i]);
        linked = move.has_value();
        if (move) result.moves.push_back(std::move(*move));
    }
    // One missing link drops all the moves gathered so far, since a partial list would leave the
    // engine at an earlier position than the last.
    if (!linked) return {pgn::PositionToFen(line.back(), 1), {}, line.back().Chess960};
    return result;
}

}  // namespace engine
