// Playing moves in the session without a window: the move text, the stored plies, the
// refusals that change nothing, promotion through the chooser, and the game-end signs.
#include "core/move_play.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pgn/fen.h"
#include "platform/temp_dir.h"
#include "position/legal_moves.h"

namespace core {
namespace {

// Turns a square name such as a8 into the index that PlayMove and the Squares array take.
int Sq(const char* name) { return position::SquareFromName(name).square; }

// Holds what PlayMove needs for a game: the state, an open ply store and the move text, which is
// kept outside the state by the caller.
struct MovePlayTest : ::testing::Test {
    platform::TempDir dir;
    AppState state;
    std::string moves;

    void SetUp() override {
        std::string why;
        ASSERT_TRUE(dir.Create(why)) << why;
        ASSERT_TRUE(state.PlyStoreFile.Open(dir.FilePath("do-zeza.tmp"),
                                            static_cast<int>(position::kPositionRecordSize), true));
        StartFrom("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    }
    // Puts a position in place as ply 1: buffer 1 is the current position, buffer 2 the work copy,
    // and the store gets the same record. The three must agree at the start, because the tests
    // compare them after a move or a refusal.
    void StartFrom(const std::string& fen) {
        const pgn::FenReadResult r = pgn::ReadFen(fen, position::PositionRecord{});
        ASSERT_TRUE(r.ok) << fen;
        state.PositionBuffers[1] = r.position;
        position::CopyPosition(state.PositionBuffers, position::kCopyCurrentToWork);
        state.CurrentPly = state.LastPly = 1;
        ASSERT_TRUE(state.PlyStoreFile.Write(1, position::EncodePositionRecord(r.position)));
        // Lets a test start a second game and see the text of that game alone.
        moves.clear();
    }
    // Takes over the new text after a played move alone, so a refusal leaves moves as it was. By
    // default the chooser is empty, which suits moves that aren't promotions.
    MoveOutcome Play(const char* from, const char* to, const PromotionChooser& promote = {}) {
        MoveOutcome r = PlayMove(state, Sq(from), Sq(to), moves, promote);
        if (r.status == MoveStatus::Played) moves = r.movesText;
        return r;
    }
    std::string Fen() const { return pgn::PositionToFen(state.PositionBuffers[1], 1); }
    // The array starts zeroed and the read check is non-fatal, so a failed read is reported and
    // the decoder still gets defined bytes.
    std::string StoredFen(int ply) {
        std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
        EXPECT_TRUE(state.PlyStoreFile.Read(ply, bytes));
        return pgn::PositionToFen(position::DecodePositionRecord(bytes), 1);
    }
};

TEST(AppendMoveText, NumbersBlanksAndLineBreaks) {
    position::PositionRecord white;  // White to move at move 2
    white.SideToMove = 'W';
    white.FullmoveNumber = 2;
    position::PositionRecord black = white;
    black.SideToMove = 'B';
    black.FullmoveNumber = 12;
    struct Case {
        std::string text;
        const position::PositionRecord* before;
        // When currentPly is below lastPly, the move starts a new line and gets its number, even
        // for Black: ply 2 of 4 gives a line break and 12... Nf3. Otherwise Black's number is
        // written just when the text is empty, whatever the ply.
        int currentPly, lastPly;
        std::string expected;
    } cases[] = {
        {"1. e4 e5 ", &white, 3, 3, "1. e4 e5 2. Nf3"},
        {"1. e4 e5+", &white, 3, 3, "1. e4 e5+ 2. Nf3"},             // a blank is added
        {"", &black, 1, 1, "12... Nf3"},                             // Black opens the game
        {"1. e4 ", &black, 2, 2, "1. e4 Nf3"},                       // Black's reply: no number
        {"1. e4 e5 2. Nf3 ", &white, 3, 4, "1. e4 e5 2. Nf3 \r\n2. Nf3"},  // from an earlier ply
        {"1. e4 e5 2. Nf3 ", &black, 2, 4, "1. e4 e5 2. Nf3 \r\n12... Nf3"},
        {"", &black, 20, 20, "12... Nf3"},                           // an analysis line opens
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        AppendMoveText(text, *c.before, c.currentPly, c.lastPly, "Nf3");
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST_F(MovePlayTest, MovesAreWrittenNumberedAndStored) {
    EXPECT_EQ(Play("e2", "e4").status, MoveStatus::Played);
    EXPECT_EQ(Play("e7", "e5").status, MoveStatus::Played);
    const MoveOutcome r = Play("g1", "f3");
    EXPECT_EQ(r.status, MoveStatus::Played);
    EXPECT_EQ(moves, "1. e4 e5 2. Nf3 ");
    // The start position is ply 1, so three moves end at ply 4.
    EXPECT_EQ(state.CurrentPly, 4);
    EXPECT_EQ(state.LastPly, 4);
    EXPECT_EQ(StoredFen(4), Fen());
    EXPECT_EQ(r.gameEnd, "");
    // rfind with position 0 tests the beginning of the text; the list is for the side that moves
    // next.
    EXPECT_EQ(r.legalMoves.rfind("Black has  ", 0), 0u) << r.legalMoves;
    EXPECT_EQ(state.LegalMovesText, r.legalMoves);
}

TEST_F(MovePlayTest, RefusedMovesChangeNothing) {
    Play("e2", "e4");
    Play("d7", "d5");
    Play("f1", "b5");  // check
    const std::string fen = Fen(), text = moves;
    struct Case {
        const char* from;
        const char* to;
        MoveStatus status;
    } cases[] = {
        {"e8", "e8", MoveStatus::NotLegal},     // the same square
        {"a7", "a4", MoveStatus::NotLegal},     // out of the pawn's reach
        {"e4", "e5", MoveStatus::NotLegal},     // not the mover's piece
        {"g8", "f6", MoveStatus::KingInCheck},  // leaves the king in check
    };
    // The cases run one after another on the same state without a reset, so a refusal that left a
    // trace would upset the next case as well.
    for (const Case& c : cases) {
        const MoveOutcome r = Play(c.from, c.to);
        EXPECT_EQ(r.status, c.status) << c.from << c.to;
        EXPECT_EQ(Fen(), fen) << c.from << c.to;
        EXPECT_EQ(moves, text);
        EXPECT_EQ(state.LastPly, 4);
        EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[2], 1), fen);  // work position back
    }
    EXPECT_EQ(Play("g8", "f6").message, "Illegal move. The king is in check.");
    // The pawn on c6 blocks the bishop's line from b5 to e8, so this move is legal and shows that
    // play can go on after the refusals.
    EXPECT_EQ(Play("c7", "c6").status, MoveStatus::Played);
}

TEST_F(MovePlayTest, PromotionGoesThroughTheChooser) {
    StartFrom("7k/P7/8/8/8/8/8/K7 w - - 0 40");
    const std::string before = Fen();
    // A chooser that returns false calls off a move that is otherwise legal, and the position
    // before it must come back.
    EXPECT_EQ(Play("a7", "a8", [](position::PositionBuffers&) { return false; }).status,
              MoveStatus::NoPromotion);
    EXPECT_EQ(Fen(), before);
    EXPECT_EQ(state.LastPly, 1);
    // The chooser sets just the piece on a8 in buffer 2, the work position; the rest of the move
    // is left to PlayMove.
    const MoveOutcome r = Play("a7", "a8", [](position::PositionBuffers& b) {
        b[2].Squares[Sq("a8")].Piece = 'Q';
        return true;
    });
    EXPECT_EQ(r.status, MoveStatus::Played);
    // The number 40 comes from the FEN, and the + is there because the queen attacks h8 along the
    // empty eighth rank.
    EXPECT_EQ(moves, "40. a8=Q+ ");
    EXPECT_EQ(r.gameEnd, "Check!");
    EXPECT_TRUE(state.SideToMoveInCheck);
}

TEST_F(MovePlayTest, MateAndStalemateAreSigned) {
    // Black's own pawns on f7, g7 and h7 shut the king in, so a check along the eighth rank is
    // mate.
    StartFrom("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    MoveOutcome r = Play("a1", "a8");
    EXPECT_EQ(moves, "1. Ra8# ");
    EXPECT_EQ(r.gameEnd, "Mate!");
    // From f7 the queen covers g8, g7 and h7 but doesn't attack h8, so Black has no move and isn't
    // in check.
    StartFrom("7k/8/6Q1/8/8/8/8/K7 w - - 0 1");
    r = Play("g6", "f7");
    EXPECT_EQ(moves, "1. Qf7 ");
    EXPECT_EQ(r.gameEnd, "Stalemate");
}

TEST_F(MovePlayTest, AnAnalysisWritesToItsOwnStore) {
    ASSERT_TRUE(state.AnalysisStoreFile.Open(dir.FilePath("ch-ana.tmp"),
                                             static_cast<int>(position::kPositionRecordSize), true));
    // Set after SetUp has written ply 1 to the main store, so just the move itself is played as
    // analysis.
    state.AnalysisMode = true;
    Play("e2", "e4");
    std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
    EXPECT_TRUE(state.AnalysisStoreFile.Read(2, bytes));
    // Ply 2 is absent here because the move went to the analysis store; trying out a line leaves
    // the stored game alone.
    EXPECT_FALSE(state.PlyStoreFile.Read(2, bytes));
}

}  // namespace
}  // namespace core
