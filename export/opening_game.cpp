/*
 * Turns the text of a game into the positions it reached and the move played from each.
 * OpeningGameReader::Read has the PGN loader replay the game with a collector as its visitor. The
 * collector can pair a position with its move only once the next position arrives, so the last one
 * is still open when the replay ends and Close() must add it. Moves are found by comparing
 * neighbouring positions and are packed into one word.
 */
#include "export/opening_game.h"

#include <algorithm>
#include <optional>

#include "pgn/game_loader.h"
#include "pgn/replay.h"
#include "position/san.h"

namespace exporting {
namespace {

using position::PositionRecord;

// Collects the positions of the replay up to a depth (the explorer's, or any for a scan).
class PositionCollector : public pgn::ReplayVisitor {
  public:
    PositionCollector(std::vector<GamePosition>& out, int plies, const position::PositionKey* only)
        : out_(out), plies_(plies), only_(only) {}

    void OnStart(const PositionRecord& start) override {
        previous_ = start;
        ply_ = 0;
    }
    void OnMovePlayed(const PositionRecord& current, int) override {
        // `ply_` is still the count of half-moves before this one, so with 80 plies the position
        // after the 80th is kept, along with the 81st move.
        if (ply_ <= plies_) Add(previous_, PackMove(SanBetween(previous_, current)));
        previous_ = current;
        ++ply_;
    }
    void OnFinished(std::string_view, const PositionRecord&) override { finished_ = true; }

    // The last position reached: where the game ended, or where its score stopped.
    void Close(bool replayedToEnd) {
        if (ply_ <= plies_)
            Add(previous_, replayedToEnd && finished_ ? kGameEndedHere : kGameStoppedHere);
    }

  private:
    void Add(const PositionRecord& p, PackedMove move) {
        const position::PositionKey key = position::KeyOfPosition(p);
        if (only_ && !(key == *only_)) return;
        // A position the game has been in before keeps the move first played from it.
        for (const GamePosition& seen : out_) {
            // This holds for Close() too: a game ending in a position it had been in before leaves
            // no end mark.
            if (seen.key == key) return;
        }
        out_.push_back({key, p.SideToMove == position::Side::White, move});
    }

    std::vector<GamePosition>& out_;
    int plies_;
    const position::PositionKey* only_;
    PositionRecord previous_;
    int ply_ = 0;
    bool finished_ = false;
};

position::Side SideOf(const PositionRecord& p) {
    return p.SideToMove == position::Side::White ? position::Side::White : position::Side::Black;
}

}  // namespace

PackedMove PackMove(std::string_view san) {
    PackedMove packed = 0;
    for (std::size_t i = 0; i < san.size() && i < 8; ++i) {
        // The first character takes the lowest byte, so "e4" packs to 0x3465; characters past the
        // eighth are dropped.
        packed |= static_cast<PackedMove>(static_cast<unsigned char>(san[i])) << (8 * i);
    }
    return packed;
}

std::string UnpackMove(PackedMove move) {
    std::string san;
    for (; move != 0; move >>= 8) san += static_cast<char>(move & 0xFF);
    return san;
}

std::string SanBetween(const PositionRecord& before, const PositionRecord& after) {
    const position::Side mover = SideOf(before);
    const std::size_t kingIndex = position::SideIndex(mover);
    std::optional<position::Square> from, to;
    // Castling moves two pieces, and a changed king square singles out the king's own move.
    if (before.KingSquares[kingIndex] != after.KingSquares[kingIndex]) {
        from = before.KingSquares[kingIndex];
        to = after.KingSquares[kingIndex];
    } else {
        for (int sq = 0; sq < 64; ++sq) {
            const auto& b = before.Squares[static_cast<std::size_t>(sq)];
            const auto& a = after.Squares[static_cast<std::size_t>(sq)];
            const bool moverBefore = b.Piece != ' ' && b.Colour == mover;
            const bool moverAfter = a.Piece != ' ' && a.Colour == mover;
            // A capture puts the mover's piece where the other side's stood, and a promotion
            // brings a different piece than the one that left; both still give one origin and one
            // target. A pawn taken en passant is the other side's and is passed over.
            if (moverBefore && !moverAfter) from = position::Square(sq);
            if (moverAfter && !(b == a)) to = position::Square(sq);
        }
    }
    if (!from || !to || from->Index() < 0 || to->Index() < 0) return "--";
    return position::MoveToSan(before, after, *from, *to);
}

int RatingOf(std::string_view value) {
    // Four digits at most, so the result stays below 10000.
    if (value.empty() || value.size() > 4) return 0;
    int rating = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return 0;
        rating = rating * 10 + (c - '0');
    }
    return rating;
}

int YearOf(std::string_view date) {
    if (date.size() < 4) return 0;
    int year = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = date[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return 0;
        year = year * 10 + (c - '0');
    }
    return year;
}

void OpeningGameReader::Read(const std::vector<std::string>& lines, OpeningGame& out, int plies,
                             const position::PositionKey* only) {
    // The collector looks for repeats in this list, so positions left from an earlier game would
    // hide new ones.
    out.positions.clear();
    PositionCollector collector(out.positions, plies, only);
    pgn::LoadedGame game = pgn::LoadGameFromLines(lines, buffers_, store_, &collector);
    const std::string& result = game.header.ResultValue;
    out.result = result == "1-0"       ? GameResult::WhiteWins
                 : result == "0-1"     ? GameResult::BlackWins
                 : result == "1/2-1/2" ? GameResult::Draw
                                       : GameResult::Unknown;
    out.whiteRating = RatingOf(game.header.WhiteELO);
    out.blackRating = RatingOf(game.header.BlackELO);
    out.year = YearOf(game.header.Date);
    // Without this return Close() would add a position for a game whose start could not be read.
    if (game.fenError) {
        out.positions.clear();
        return;
    }
    collector.Close(game.replay.ok);
}

}  // namespace exporting
