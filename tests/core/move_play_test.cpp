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

// Drives the move player against a real store file in a temporary folder and checks text,
// positions and store together. The fixture puts a start position in the current buffer, the work
// buffer and record 1 of the ply store. Its play helper hands the running move text to the player
// and takes the new text back after a played move, so a test's later moves build on its earlier
// ones. Two tests need no fixture: they check how a move is appended to the text and where the
// text is cut.
position::Square Sq(const char* name) {
    return *position::Square::FromName(name);
}

// Google Test builds a new fixture for each test, so state, store and move text start afresh.
// Members are destroyed in reverse order: state, with its open files, goes before the folder that
// holds them.
struct MovePlayTest : ::testing::Test {
    platform::TempDir dir;
    AppState state;
    std::string moves;

    void SetUp() override {
        const platform::Status created = dir.Create();
        // A fatal failure in SetUp keeps the test body from running, so no test plays on without a
        // folder or a store.
        ASSERT_TRUE(created.ok) << created.message;
        // The record size is that of one encoded position, which lets a ply number serve as the
        // record number.
        ASSERT_TRUE(state.PlyStoreFile.Open(dir.FilePath("do-zeza.tmp"),
                                            static_cast<int>(position::kPositionRecordSize), true));
        StartFrom("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    }
    // Ply 1 is the start position itself, so after n moves the last ply is n + 1. AnalysisMode is
    // left as it stands; the analysis tests rely on that. A failed ASSERT here leaves this helper
    // but not the test that called it.
    void StartFrom(const std::string& fen) {
        const pgn::FenReadResult r = pgn::ReadFen(fen, position::PositionRecord{});
        ASSERT_TRUE(r.ok) << fen;
        state.PositionBuffers[1] = r.position;
        // The work buffer must match the current one before a move is tried; the refusal test
        // later compares buffer 2 with the position before the move.
        position::CopyPosition(state.PositionBuffers, position::kCopyCurrentToWork);
        state.CurrentPly = state.LastPly = 1;
        ASSERT_TRUE(state.PlyStoreFile.Write(1, position::EncodePositionRecord(r.position)));
        moves.clear();
    }
    MoveOutcome Play(const char* from, const char* to, const PromotionChooser& promote = {}) {
        MoveOutcome r = PlayMove(state, Sq(from), Sq(to), moves, promote);
        // A refused move leaves the old text in place, so the next call continues from the last
        // move that was really played.
        if (r.status == MoveStatus::Played) moves = r.movesText;
        return r;
    }
    std::string Fen() const { return pgn::PositionToFen(state.PositionBuffers[1], 1); }
    std::string StoredFen(int ply) {
        std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
        // EXPECT is used because the ASSERT macros need a function that returns void. If the read
        // fails, the zeroed bytes are decoded and the test is already marked as failed.
        EXPECT_TRUE(state.PlyStoreFile.Read(ply, bytes));
        return pgn::PositionToFen(position::DecodePositionRecord(bytes), 1);
    }
};

// The number comes from the position before the move: White's move gets "2.", and Black's gets
// "12..." when it is the first of a line. Just the side and the move number are set in these
// records, since the move's text is handed in ready made.
TEST(AppendMoveText, NumbersAndBlanks) {
    position::PositionRecord white;  // White to move at move 2
    white.SideToMove = position::Side::White;
    white.FullmoveNumber = 2;
    position::PositionRecord black = white;
    black.SideToMove = position::Side::Black;
    black.FullmoveNumber = 12;
    struct Case {
        std::string text;
        const position::PositionRecord* before;
        bool firstOfLine;
        std::string expected;
    } cases[] = {
        {"1. e4 e5 ", &white, false, "1. e4 e5 2. Nf3"},
        {"1. e4 e5+", &white, false, "1. e4 e5+ 2. Nf3"},  // a blank is added
        {"1. e4 e5\r\n", &white, false, "1. e4 e5\r\n2. Nf3"},  // a line end separates already
        {"", &black, true, "12... Nf3"},                  // Black opens the game or the line
        {"{a comment} ", &black, true, "{a comment} 12... Nf3"},
        {"1. e4 ", &black, false, "1. e4 Nf3"},            // Black's reply: no number
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        AppendMoveText(text, *c.before, c.firstOfLine, "Nf3");
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(MoveTextCut, KeepsTheFirstMovesAndWhatFollowsThem) {
    struct Case {
        std::string text;
        // Counts single moves of either side, not move numbers: 2 keeps both e4 and e5.
        int moves;
        std::string kept;
    } cases[] = {
        {"1. e4 e5 2. Nf3 ", 0, ""},
        {"1. e4 e5 2. Nf3 ", 1, "1. e4 "},
        {"1. e4 e5 2. Nf3 ", 2, "1. e4 e5 "},
        {"1. e4 e5 2. Nf3 ", 3, "1. e4 e5 2. Nf3 "},
        {"1. e4 e5 2. Nf3 ", 9, "1. e4 e5 2. Nf3 "},  // fewer moves than asked: all kept
        {"12... Nf6 13. Bg5+ Be7 ", 1, "12... Nf6 "},
        {"1.e4 e5 2.Nf3", 2, "1.e4 e5 "},              // numbers run into their moves
        {"1. e4 {best by test} e5 ", 1, "1. e4 {best by test} "},
        {"1. e4 (1. d4 d5) e5 $1 ; a line\r\n2. Nf3 ", 2, "1. e4 (1. d4 d5) e5 $1 ; a line\r\n"},
        {"{before} 1. e4 ", 0, "{before} "},
        {"1. f3 e5 2. g4 Qh4# 0-1", 4, "1. f3 e5 2. g4 Qh4# 0-1"},
    };
    // The cut is a length from the start of the text. It falls before the next move or its number,
    // so comments, variations and signs stay with the move they follow. In "1. e4 {best by test}
    // e5 " one move gives 21, the place of e5.
    for (const Case& c : cases)
        EXPECT_EQ(c.text.substr(0, MoveTextCut(c.text, c.moves)), c.kept) << c.text << " " << c.moves;
}

TEST_F(MovePlayTest, MovesAreWrittenNumberedAndStored) {
    EXPECT_EQ(Play("e2", "e4").status, MoveStatus::Played);
    EXPECT_EQ(Play("e7", "e5").status, MoveStatus::Played);
    const MoveOutcome r = Play("g1", "f3");
    EXPECT_EQ(r.status, MoveStatus::Played);
    EXPECT_EQ(moves, "1. e4 e5 2. Nf3 ");
    // Three moves on top of the start position at ply 1 give ply 4.
    EXPECT_EQ(state.CurrentPly, 4);
    EXPECT_EQ(state.LastPly, 4);
    EXPECT_EQ(StoredFen(4), Fen());
    EXPECT_EQ(r.gameEnd, "");
    // A search backwards from position 0 can match only at the start, so this tests a prefix. The
    // two blanks after "has" belong to the text.
    EXPECT_EQ(r.legalMoves.rfind("Black has  ", 0), 0u) << r.legalMoves;
    EXPECT_EQ(state.LegalMovesText, r.legalMoves);
}

TEST_F(MovePlayTest, RefusedMovesChangeNothing) {
    Play("e2", "e4");
    Play("d7", "d5");
    Play("f1", "b5");  // check
    // Taken after three moves, with Black to answer the check from b5. The loop compares against
    // this pair after each refusal.
    const std::string fen = Fen(), text = moves;
    // The status tells two kinds of refusal apart. The first three moves are NotLegal although the
    // king is in check; the knight's move to f6 fits the piece and fails just because the check
    // remains.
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
    for (const Case& c : cases) {
        const MoveOutcome r = Play(c.from, c.to);
        EXPECT_EQ(r.status, c.status) << c.from << c.to;
        EXPECT_EQ(Fen(), fen) << c.from << c.to;
        EXPECT_EQ(moves, text);
        EXPECT_EQ(state.LastPly, 4);
        EXPECT_EQ(pgn::PositionToFen(state.PositionBuffers[2], 1), fen);  // work position back
    }
    EXPECT_EQ(Play("g8", "f6").message, "Illegal move. The king is in check.");
    // The pawn on c6 blocks the bishop's line to e8. That it is accepted shows the refusals left
    // the session able to go on.
    EXPECT_EQ(Play("c7", "c6").status, MoveStatus::Played);
}

TEST_F(MovePlayTest, AMoveTheRulesRefuseSaysWhy) {
    // White: Ke1, Rh1, Ra1 (its castling right gone), Nb1, pawns d4 and e2.
    StartFrom("r3k2r/pppq1ppp/8/8/3P2b1/8/4P3/RN2K2R w Kkq - 0 12");
    // Where several reasons hold, the table fixes which one is told. For e1 to c1 the knight on b1
    // also stands in the way, but the lost castling right is the answer given.
    struct Case {
        const char* from;
        const char* to;
        std::string message;
    } cases[] = {
        {"e2", "e5", "Illegal move: a pawn cannot move there."},
        {"e2", "d3", "Illegal move: a pawn moves diagonally only to capture."},
        {"b1", "b3", "Illegal move: a knight cannot move there."},
        {"h1", "h8", "Illegal move: the way is blocked."},
        {"h1", "g2", "Illegal move: a rook cannot move there."},
        {"e1", "c1", "Illegal move: castling on that side is no longer allowed."},
        {"e1", "e3", "Illegal move: a king cannot move there."},
        {"e1", "e2", "Illegal move: a piece cannot capture one of its own side."},
    };
    for (const Case& c : cases) {
        const MoveOutcome r = Play(c.from, c.to);
        EXPECT_EQ(r.status, MoveStatus::NotLegal) << c.from << c.to;
        EXPECT_EQ(r.message, c.message) << c.from << c.to;
    }
    EXPECT_EQ(Play("e1", "e1").message, "");  // the piece put down again: no reason needed
    // A blocked path across the first rank, a king in check and an attacked square to cross.
    StartFrom("4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1");
    // The right to castle is still held here, and d1 and c1 are empty. The knight on b1 blocks the
    // rook's way, so the squares between king and rook count too.
    EXPECT_EQ(Play("e1", "c1").message, "Illegal move: the way is blocked.");
    // The rook on e8 gives check down the open e-file, which rules out castling before any square
    // to cross matters.
    StartFrom("4r1k1/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(Play("e1", "g1").message, "Illegal move: a king in check cannot castle.");
    // The rook on f8 attacks f1, the square the king must cross, while e1 is not attacked.
    StartFrom("5rk1/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(Play("e1", "g1").message,
              "Illegal move: the king cannot castle across an attacked square.");
}

TEST_F(MovePlayTest, AMoveAtAnEarlierPositionReplacesTheRestOfTheLine) {
    Play("e2", "e4");
    Play("e7", "e5");
    Play("g1", "f3");
    ASSERT_EQ(moves, "1. e4 e5 2. Nf3 ");
    // The rows run in order on one line of play, so each starts from what the row before left. The
    // second row reads ply 3, which by then holds the position after c5 and no longer the one
    // after e5.
    struct Case {
        int stepBackTo;  // the ply shown when the move is played
        const char* from;
        const char* to;
        std::string expected;
    } cases[] = {
        {2, "c7", "c5", "1. e4 c5 "},  // Black's reply replaces e5 and everything after it
        {3, "d2", "d4", "1. e4 c5 2. d4 "},  // at the last position: appended
        {1, "d2", "d4", "1. d4 "},
        {2, "g8", "f6", "1. d4 Nf6 "},
    };
    for (const Case& c : cases) {
        // Stepping back takes three things: the ply number, which decides how many moves are kept,
        // and both buffers, from which the move is played. LastPly still names the old end of the
        // line.
        state.CurrentPly = c.stepBackTo;
        std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
        ASSERT_TRUE(state.PlyStoreFile.Read(c.stepBackTo, bytes));
        state.PositionBuffers[1] = position::DecodePositionRecord(bytes);
        position::CopyPosition(state.PositionBuffers, position::kCopyCurrentToWork);
        ASSERT_EQ(Play(c.from, c.to).status, MoveStatus::Played) << c.from << c.to;
        EXPECT_EQ(moves, c.expected);
        // The new move ends the line: played at ply 2 it makes ply 3 the last, though the line had
        // reached ply 4.
        EXPECT_EQ(state.LastPly, c.stepBackTo + 1);
    }
}

TEST_F(MovePlayTest, AnAnalysisLineIsCutFromWhereItBegan) {
    StartFrom("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
    ASSERT_TRUE(state.AnalysisStoreFile.Open(dir.FilePath("ch-ana.tmp"),
                                             static_cast<int>(position::kPositionRecordSize), true));
    // The analysis begins at position 3 of the game.
    state.AnalysisMode = true;
    // The analysis text begins with the first move after ply 3, so the moves to keep are counted
    // from there. Back at ply 4, 4 - 3 = 1 move stays, Nf3. Counted from ply 1 it would be three,
    // and Nc6 would wrongly remain.
    state.AnalysisReturnPly = state.CurrentPly = state.LastPly = 3;
    ASSERT_TRUE(state.AnalysisStoreFile.Write(3, position::EncodePositionRecord(state.PositionBuffers[1])));
    Play("g1", "f3");
    Play("b8", "c6");
    ASSERT_EQ(moves, "2. Nf3 Nc6 ");
    std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
    ASSERT_TRUE(state.AnalysisStoreFile.Read(4, bytes));
    state.PositionBuffers[1] = position::DecodePositionRecord(bytes);
    position::CopyPosition(state.PositionBuffers, position::kCopyCurrentToWork);
    state.CurrentPly = 4;
    Play("d7", "d6");
    EXPECT_EQ(moves, "2. Nf3 d6 ");
    EXPECT_EQ(state.LastPly, 5);
}

TEST_F(MovePlayTest, PromotionGoesThroughTheChooser) {
    StartFrom("7k/P7/8/8/8/8/8/K7 w - - 0 40");
    const std::string before = Fen();
    // A chooser that returns false calls the promotion off: the pawn stays on a7 and no ply is
    // added.
    EXPECT_EQ(Play("a7", "a8", [](position::PositionBuffers&) { return false; }).status,
              MoveStatus::NoPromotion);
    EXPECT_EQ(Fen(), before);
    EXPECT_EQ(state.LastPly, 1);
    const MoveOutcome r = Play("a7", "a8", [](position::PositionBuffers& b) {
        // The chooser puts the chosen piece on the work position, buffer 2, and the move text
        // takes its "=Q" from there.
        b[2].Squares[Sq("a8").Index()].Piece = 'Q';
        return true;
    });
    EXPECT_EQ(r.status, MoveStatus::Played);
    EXPECT_EQ(moves, "40. a8=Q+ ");
    // The new queen checks the king on h8 along the eighth rank. The king has a way out, so this
    // is "Check!" with a plus sign, not mate.
    EXPECT_EQ(r.gameEnd, "Check!");
    EXPECT_TRUE(state.SideToMoveInCheck);
}

TEST_F(MovePlayTest, MateAndStalemateAreSigned) {
    StartFrom("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    MoveOutcome r = Play("a1", "a8");
    EXPECT_EQ(moves, "1. Ra8# ");
    EXPECT_EQ(r.gameEnd, "Mate!");
    // The result goes to the side that gave mate; the next case has Black do the same.
    EXPECT_EQ(r.result, pgn::ResultOption::WhiteWins);
    StartFrom("rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2");
    r = Play("d8", "h4");
    EXPECT_EQ(moves, "2... Qh4# ");
    EXPECT_EQ(r.result, pgn::ResultOption::BlackWins);
    StartFrom("7k/8/6Q1/8/8/8/8/K7 w - - 0 1");
    // From f7 the queen covers g8, g7 and h7 without attacking h8, so Black has no move and is not
    // in check. The text gets no sign, but the game is drawn.
    r = Play("g6", "f7");
    EXPECT_EQ(moves, "1. Qf7 ");
    EXPECT_EQ(r.gameEnd, "Stalemate");
    EXPECT_EQ(r.result, pgn::ResultOption::Draw);
    StartFrom("7k/8/8/6Q1/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(Play("g5", "h5").result, std::nullopt);  // check only
}

TEST_F(MovePlayTest, AnAnalysisWritesToItsOwnStore) {
    ASSERT_TRUE(state.AnalysisStoreFile.Open(dir.FilePath("ch-ana.tmp"),
                                             static_cast<int>(position::kPositionRecordSize), true));
    state.AnalysisMode = true;
    Play("e2", "e4");
    std::array<std::uint8_t, position::kPositionRecordSize> bytes{};
    EXPECT_TRUE(state.AnalysisStoreFile.Read(2, bytes));
    // SetUp wrote just record 1 here, so a record 2 would mean that the analysis had written into
    // the game's store.
    EXPECT_FALSE(state.PlyStoreFile.Read(2, bytes));
    // A mate in an analysis leaves the game's result alone.
    StartFrom("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const MoveOutcome r = Play("a1", "a8");
    EXPECT_EQ(r.gameEnd, "Mate!");
    EXPECT_EQ(r.result, std::nullopt);
}

}  // namespace
}  // namespace core
