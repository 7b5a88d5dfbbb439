#include "pgn/replay.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "pgn/fen.h"
#include "pgn/fen_writer.h"
#include "pgn/position_store.h"
#include "platform/record_file.h"
#include "platform/temp_dir.h"
#include "position/position_record.h"

namespace pgn {
namespace {

using position::PositionBuffers;
using position::PositionRecord;

// A position from piece placements such as "Ke1" (White, upper case) or "ke8" (Black).
PositionRecord Board(std::initializer_list<const char*> pieces,
                     position::Side sideToMove = position::Side::White) {
    PositionRecord p;
    for (auto& sq : p.Squares) sq = {' ', position::Side::Black};
    p.SideToMove = sideToMove;
    p.CastlingRights = {0, 0, 0, 0};
    for (const char* piece : pieces) {
        char letter = piece[0];
        bool white = letter >= 'A' && letter <= 'Z';
        char upper = white ? letter : static_cast<char>(letter - 'a' + 'A');
        int square = position::Square::FromName(piece + 1)->Index();
        p.Squares[square] = {upper, white ? position::Side::White : position::Side::Black};
        if (upper == 'K') p.KingSquares[white ? 0 : 1] = position::Square(square);
    }
    return p;
}

PositionRecord Initial() {
    PositionRecord p;
    position::WriteInitialPosition(p);
    return p;
}

struct Replayed {
    ReplayOutcome outcome;
    std::vector<std::string> moves;  // LastMove of records 2..LastPly
    PositionRecord last;              // record LastPly
    PositionBuffers buffers;
};

Replayed Replay(std::string_view text, const PositionRecord& start = Initial(),
                ReplayVisitor* visitor = nullptr) {
    Replayed r;
    r.buffers[1] = start;
    r.buffers[2] = start;
    MemoryPositionStore store;
    r.outcome = ReplayMovetext(text, r.buffers, store, visitor);
    for (int ply = 1; ply <= r.outcome.LastPly; ++ply) {
        PositionRecord p;
        EXPECT_TRUE(store.ReadPly(ply, p)) << ply;
        if (ply > 1) r.moves.push_back(position::LastMoveText(p));
        if (ply == r.outcome.LastPly) r.last = p;
    }
    return r;
}

std::string Join(const std::vector<std::string>& moves) {
    std::string s;
    for (const std::string& m : moves) s += (s.empty() ? "" : " ") + m;
    return s;
}

TEST(Replay, MainLineIsReplayed) {
    struct Case {
        const char* text;
        const char* moves;
    };
    const Case cases[] = {
        {"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\r\n", "e4 e5 Nf3 Nc6 Bb5 a6"},
        {"1.e4 1... e5 2.Nf3", "e4 e5 Nf3"},
        {"1. e4+ e5 2. Qh5!? Nc6 3. Bc4 $1 Nf6?? 4. Qxf7# 1-0", "e4 e5 Qh5 Nc6 Bc4 Nf6 Qxf7"},
        {"1. e4 e5 2. Nf3 Nf6 3. Be2 Be7 4. 0-0 OO 5. d3", "e4 e5 Nf3 Nf6 Be2 Be7 0-0 OO d3"},
        {"1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. O-O-O 000", "d4 d5 Nc3 Nc6 Bf4 Bf5 Qd2 Qd7 O-O-O 000"},
        {"1. e4 d5 2. exd5 Qxd5 3. Nc3", "e4 d5 exd5 Qxd5 Nc3"},
        // Long algebraic names the origin square, and is played from it.
        {"1. d2-d4 Ng8-f6", "d2-d4 Ng8-f6"},
        // Results other than 0-1 are read past; 0-1 ends the text.
        {"1. e4 e5 1/2-1/2 2. Nf3 *", "e4 e5 Nf3"},
        {"1. e4 e5 0-1 2. Qxf7", "e4 e5"},
        // Variations to any depth, ";" comments, escape lines and NAGs leave the main line.
        {"1. e4 (1. d4 d5 (1... Nf6 2. c4 (2. Nf3)) 2. c4) 1... e5 (1... c5 {a) b}) 2. Nf3",
         "e4 e5 Nf3"},
        {"1. e4 ; 1... c5 {not a comment\r\n1... e5 2. Nf3", "e4 e5 Nf3"},
        {"1. e4 e5\r\n%2. a4 {x}\r\n2. Nf3 $14 Nc6 $0", "e4 e5 Nf3 Nc6"},
        // The first eight characters of a token are its stored move text.
        {"1. Nf3 Nf6 2. Ng1f3x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Replayed r = Replay(c.text);
        if (std::string(c.moves).empty()) continue;
        EXPECT_TRUE(r.outcome.ok) << (r.outcome.messages.empty() ? "" : r.outcome.messages.back());
        EXPECT_EQ(Join(r.moves), c.moves);
        EXPECT_EQ(r.outcome.LastPly, static_cast<int>(r.moves.size()) + 1);
        EXPECT_EQ(r.buffers[1], r.last);   // buffers 1 and 2 hold the last position
        EXPECT_EQ(r.buffers[2], r.last);
    }
}

TEST(Replay, CastlingMovesKingAndRook) {
    Replayed r = Replay("1. e4 e5 2. Nf3 Nf6 3. Be2 Be7 4. O-O O-O");
    ASSERT_TRUE(r.outcome.ok);
    EXPECT_EQ(r.last.Squares[position::kG1.Index()].Piece, 'K');
    EXPECT_EQ(r.last.Squares[position::kF1.Index()].Piece, 'R');
    EXPECT_EQ(r.last.Squares[position::kG8.Index()].Piece, 'K');
    EXPECT_EQ(r.last.KingSquares[0], position::kG1);
    EXPECT_EQ(r.last.KingSquares[1], position::kG8);
}

// Castling is a king's move with its rights, never whatever piece stands on the king's square.
TEST(Replay, CastlingOnlyByTheRules) {
    struct Case {
        const char* what;
        const char* fen;
        const char* movetext;
    };
    const Case cases[] = {
        {"a rook where the king would stand", "k7/8/8/8/8/8/8/3KR3 w - - 0 1", "1. O-O"},
        {"a queen where the king would stand", "k7/8/8/8/8/8/8/3KQ2R w - - 0 1", "1. O-O"},
        {"a black rook where the king would stand", "4r3/8/8/8/8/8/8/K3k3 b - - 0 1", "1... O-O-O"},
        {"no castling right", "k7/8/8/8/8/8/8/4K2R w - - 0 1", "1. O-O"},
        {"through check", "k4r2/8/8/8/8/8/8/4K2R w K - 0 1", "1. O-O"},
        {"out of check", "k3r3/8/8/8/8/8/8/4K2R w K - 0 1", "1. O-O"},
        {"into an occupied square", "7k/8/8/8/8/8/8/R1B1K3 w Q - 0 1", "1. O-O-O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FenReadResult start = ReadStartFen(c.fen);
        ASSERT_TRUE(start.ok) << start.reason;
        Replayed r = Replay(c.movetext, start.position);
        EXPECT_FALSE(r.outcome.ok);
        EXPECT_EQ(r.outcome.LastPly, 1);
        ASSERT_FALSE(r.outcome.messages.empty());
        EXPECT_TRUE(r.outcome.messages.back().starts_with(kGameScoreErrorPrefix)) << r.outcome.messages.back();
    }
    // The same castlings with king, rook and right in place are played.
    const FenReadResult start = ReadStartFen("3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    ASSERT_TRUE(start.ok);
    EXPECT_TRUE(Replay("1. O-O", start.position).outcome.ok);
    EXPECT_TRUE(Replay("1. O-O-O", start.position).outcome.ok);
}

// "--" and "Z0" pass the turn: the side to move changes, no en-passant square stands, the
// halfmove clock counts on and the full-move number after Black's pass; the pass is stored
// under its own text.
TEST(Replay, NullMovesPassTheTurn) {
    Replayed r = Replay("1. e4 -- 2. d4 Z0 3. Nf3 e5 4. --");
    ASSERT_TRUE(r.outcome.ok) << r.outcome.messages.back();
    EXPECT_EQ(Join(r.moves), "e4 -- d4 Z0 Nf3 e5 --");
    EXPECT_EQ(PositionToFen(r.last, 1), "rnbqkbnr/pppp1ppp/8/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq - 1 4");
    const Replayed pass = Replay("1. e4 --");
    EXPECT_EQ(PositionToFen(pass.last, 1), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2");
}

TEST(Replay, FirstCandidateInSquareOrder) {
    // Knights on b1 (57) and f3 (45) both reach d2: the f3 knight comes first in square order.
    Replayed free = Replay("Nd2", Board({"Ke1", "Nb1", "Nf3", "ka8"}));
    ASSERT_TRUE(free.outcome.ok);
    EXPECT_EQ(free.last.Squares[45].Piece, ' ');
    EXPECT_EQ(free.last.Squares[57].Piece, 'N');
    // Pinned against its king by the h5 bishop, the f3 knight cannot go; the b1 knight goes and
    // the stored move still reads Nd2.
    Replayed pinned = Replay("Nd2", Board({"Kd1", "Nb1", "Ne2", "bb5", "ka8"}));
    ASSERT_TRUE(pinned.outcome.ok);
    EXPECT_EQ(pinned.last.Squares[57].Piece, ' ');
    EXPECT_EQ(Join(pinned.moves), "Nd2");
    // Origin file and rank both given.
    Replayed q = Replay("Qh4e1", Board({"Kh1", "Qh4", "Qe4", "ka8"}));
    ASSERT_TRUE(q.outcome.ok);
    EXPECT_EQ(q.last.Squares[position::Square::FromName("h4")->Index()].Piece, ' ');
    EXPECT_EQ(q.last.Squares[position::Square::FromName("e4")->Index()].Piece, 'Q');
}

TEST(Replay, Promotion) {
    const PositionRecord start = Board({"Ke1", "Pe7", "ka1"});
    const int e8 = position::Square::FromName("e8")->Index();
    struct Case {
        const char* text;
        char piece;  // 0: the move is a game-score error
    };
    const Case cases[] = {
        {"e8=Q", 'Q'}, {"e8Q", 'Q'}, {"e8=N+", 'N'}, {"e8R", 'R'}, {"e8=B", 'B'},
        // No piece, a piece that cannot be promoted to, or "=" with nothing after it: an error,
        // never a pawn or a king on the last rank.
        {"e8", 0}, {"e8=K", 0}, {"e8=P", 0}, {"e8= ", 0}, {"e8=x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Replayed r = Replay(c.text, start);
        if (c.piece == 0) {
            EXPECT_FALSE(r.outcome.ok);
            EXPECT_EQ(r.outcome.LastPly, 1);
            ASSERT_FALSE(r.outcome.messages.empty());
            EXPECT_EQ(r.outcome.messages.back().rfind("Error in game score near ", 0), 0u);
        } else {
            ASSERT_TRUE(r.outcome.ok);
            EXPECT_EQ(r.last.Squares[e8].Piece, c.piece);
            EXPECT_EQ(r.last.Squares[e8].Colour, position::Side::White);
        }
    }
    // A piece letter on a move that does not promote would change the piece's kind.
    Replayed wrong = Replay("1. e4Q", Initial());
    EXPECT_FALSE(wrong.outcome.ok);
    EXPECT_EQ(wrong.outcome.LastPly, 1);
}

TEST(Replay, ErrorsStopWithTheTextNearThem) {
    struct Case {
        const char* text;
        int lastPly;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        // Near the start the text is shown from its first character.
        {"1. Ke2 e5\r\n", 1, {"Error in game score near 1. Ke2 e5\r\n"}},
        // Otherwise from 10 characters before the separator after the bad token, 20 of them.
        {"1. e4 e5 2. Nf3 Nc6 3. Qxh7 a6 4. d4 d5", 5,
         {"Error in game score near c6 3. Qxh7 a6 4. d4 "}},
        // A target that is no square: the square's message, then the game-score message.
        {"1. e4 d5 2. e5 f5 3. exf6 e.p. Nf6", 6,
         {"Error designating rank of square", "Error in game score near  3. exf6 e.p. Nf6"}},
        {"1. Nx3", 1, {"Error designating file of square", "Error in game score near 1. Nx3"}},
        // Coordinate moves name no piece: g1f3 is a pawn move from g1.
        {"g1f3 c7c5 e2e4", 1, {"Error in game score near g1f3 c7c5 e2e4"}},
        // Castling that is not allowed.
        {"1. O-O", 1, {"Error in game score near 1. O-O"}},
        // Lower-case castling is no castling.
        {"1. e4 e5 2. Nf3 Nf6 3. Be2 Be7 4. o-o", 7,
         {"Error designating rank of square", "Error in game score near  Be7 4. o-o"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Replayed r = Replay(c.text);
        EXPECT_FALSE(r.outcome.ok);
        EXPECT_EQ(r.outcome.LastPly, c.lastPly);
        EXPECT_EQ(r.outcome.messages, c.messages);
        EXPECT_EQ(r.buffers[1], r.last);   // the game can be stepped up to the last good position
        EXPECT_EQ(r.buffers[2], r.last);
    }
}

// The excerpt counts characters: a UTF-8 character is never cut at either end, and the bytes
// of a Windows-1252 text are one character each.
TEST(Replay, ErrorExcerptKeepsWholeCharacters) {
    // "Україна": 7 letters, 14 bytes.
    const std::string cyrillic = "\xD0\xA3\xD0\xBA\xD1\x80\xD0\xB0\xD1\x97\xD0\xBD\xD0\xB0";
    struct Case {
        std::string text;
        std::size_t at;       // 1-based position the error is reported at
        std::string excerpt;  // what follows "Error in game score near "
    };
    const std::string bad = "1. e4 {" + cyrillic + cyrillic + "} Kx9 ";
    const std::size_t badAt = bad.size();  // the blank after Kx9
    const Case cases[] = {
        // 10 characters back from the last blank: 5 letters and "} Kx9"; the rest to the end.
        {bad, badAt, "\xD1\x80\xD0\xB0\xD1\x97\xD0\xBD\xD0\xB0} Kx9 "},
        // 20 characters from the start end after the 13th letter, not inside it.
        {bad, 3, "1. e4 {" + cyrillic + cyrillic.substr(0, 12)},
        // A position inside a character counts from that character.
        {"abcdefghijk" + cyrillic, 13, "bcdefghijk" + cyrillic},
        // Windows-1252: every byte a character, as in plain ASCII.
        {"1. e4 {M\xFCller \xE4\xF6\xFC} Kx9 ", 23, "r \xE4\xF6\xFC} Kx9 "},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameScoreError(c.text, c.at), std::string(kGameScoreErrorPrefix) + c.excerpt);
    }
}

TEST(Replay, CommentIndex) {
    struct Case {
        const char* text;
        std::vector<CommentIndexEntry> comments;
    };
    const Case cases[] = {
        {"e4 {Best by test} e5", {{2, 4}}},
        {"e4{x}e5{y}", {{2, 3}, {3, 8}}},          // a comment straight after a move belongs to it
        {"{Start} 1. e4 {a} {b} e5", {{1, 1}, {2, 15}, {2, 19}}},
        {"1. e4 (1. d4 {in a variation}) e5 ; {no}\r\n{yes}", {{3, 43}}},
        // Comments after a variation's ")" belong to the move the variation hangs from,
        // with a NAG before the variation's first move or without one.
        {"1. e4 e5 (1... c5) {after} 2. Nf3", {{3, 20}}},
        {"1. e4 ($142 1. d4 {v}) {after} e5 {x}\r\n{y}", {{2, 24}, {3, 35}, {3, 40}}},
        {"1. e4 e5 1-0 {after the result}", {{3, 14}}},
        {"1. e4 e5 0-1 {after 0-1}", {}},
        {"1. e4 {open", {{2, 7}}},
        {"1. Ke2 {never reached}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Replay(c.text).outcome.Comments, c.comments);
    }
}

TEST(Replay, CheckOfTheSideToMove) {
    EXPECT_TRUE(Replay("1. e4 f5 2. Qh5").outcome.SideToMoveInCheck);
    EXPECT_FALSE(Replay("1. e4 f5 2. Qh5 g6").outcome.SideToMoveInCheck);
    EXPECT_TRUE(Replay("", Board({"Ke1", "ke8", "re5"})).outcome.SideToMoveInCheck);
}

// Writes down what a publishing pass would see.
class Log : public ReplayVisitor {
public:
    std::vector<std::string> events;
    void OnStart(const PositionRecord&) override { events.push_back("start"); }
    void OnMovePlayed(const PositionRecord& p, int ply) override {
        events.push_back(std::to_string(ply) + ":" + position::LastMoveText(p));
    }
    void OnCommentOpened(std::string_view pending, const PositionRecord&) override {
        events.push_back("moves[" + std::string(pending) + "]");
    }
    void OnCommentText(std::string_view text) override { events.push_back("comment[" + std::string(text) + "]"); }
    void OnFinished(std::string_view pending, const PositionRecord&) override {
        events.push_back("end[" + std::string(pending) + "]");
    }
};

TEST(Replay, VisitorSeesMovesAndComments) {
    Log log;
    Replay("1. e4 {best} e5 2. Nf3 {a}{b} Nc6 1-0\r\n", Initial(), &log);
    EXPECT_EQ(log.events, (std::vector<std::string>{
                              "start", "2:e4", "moves[1. e4 ]", "comment[best]", "3:e5", "4:Nf3",
                              "moves[e5 2. Nf3 ]", "comment[a]", "moves[]", "comment[b]", "5:Nc6",
                              "end[Nc6 1-0\r\n]"}));
    Log stopped;
    Replay("1. e4 e5 0-1 2. Nf3", Initial(), &stopped);
    EXPECT_EQ(stopped.events.back(), "end[1. e4 e5 0-1]");
    Log failed;
    Replay("1. e4 Ke7", Initial(), &failed);
    EXPECT_EQ(failed.events.back(), "2:e4");  // no end after an error
}

// Lets a number of writes through, then fails every write.
class FailingStore : public PositionStore {
public:
    int writesAllowed = 0;
    bool WritePly(std::int64_t ply, const PositionRecord& record) override {
        if (writesAllowed-- <= 0) return false;
        return kept.WritePly(ply, record);
    }
    bool ReadPly(std::int64_t ply, PositionRecord& record) const override { return kept.ReadPly(ply, record); }
    const std::string& LastError() const override { return error; }
    MemoryPositionStore kept;
    std::string error = "disk full";
};

TEST(Replay, StoreFailureStopsTheReplay) {
    PositionBuffers buffers;
    position::WriteInitialPosition(buffers[1]);
    buffers[2] = buffers[1];
    FailingStore store;
    store.writesAllowed = 2;
    ReplayOutcome outcome = ReplayMovetext("1. e4 e5 2. Nf3", buffers, store);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.LastPly, 2);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_NE(outcome.messages[0].find("disk full"), std::string::npos);
    PositionRecord last;
    ASSERT_TRUE(store.ReadPly(2, last));
    EXPECT_EQ(buffers[1], last);  // the buffers hold the last stored position, not e5
    EXPECT_EQ(buffers[2], last);
}

TEST(Replay, FileStoreHoldsWritesBackButReadsSeeThem) {
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    FilePositionStore store;
    ASSERT_TRUE(store.Open(dir.FilePath("do-zeza.tmp")));
    std::string text;
    for (int round = 0; round < 300; ++round) text += "Nf3 Nf6 Ng1 Ng8 ";  // 1200 half-moves
    PositionBuffers buffers;
    position::WriteInitialPosition(buffers[1]);
    buffers[2] = buffers[1];
    ReplayOutcome outcome = ReplayMovetext(text, buffers, store);
    ASSERT_TRUE(outcome.ok);
    ASSERT_EQ(outcome.LastPly, 1201);
    std::vector<PositionRecord> all;
    ASSERT_TRUE(store.ReadPlies(1, 1201, all));
    EXPECT_EQ(all.back(), buffers[1]);
    EXPECT_EQ(position::LastMoveText(all[600]), "Ng8");
    // A single write after the run (as move entry makes) is read back at once.
    PositionRecord p = all[3];
    position::SetLastMove(p, "Qxf7");
    ASSERT_TRUE(store.WritePly(1202, p));
    PositionRecord back;
    ASSERT_TRUE(store.ReadPly(1202, back));
    EXPECT_EQ(back, p);
    EXPECT_EQ(position::EncodePositionRecord(back), position::EncodePositionRecord(p));
}

TEST(Replay, AStoreOverAFileKeptElsewhereReadsBackWhatWasWrittenLast) {
    platform::TempDir dir;
    const platform::Status created = dir.Create();
    ASSERT_TRUE(created.ok) << created.message;
    platform::RecordFile file;
    ASSERT_TRUE(file.Open(dir.FilePath("do-zeza.tmp"),
                          static_cast<int>(position::kPositionRecordSize), true));
    PositionBuffers buffers;
    position::WriteInitialPosition(buffers[1]);
    buffers[2] = buffers[1];
    std::vector<PositionRecord> all;
    {
        FilePositionStore store(file);
        ASSERT_TRUE(ReplayMovetext("1. e4 e5 2. Nf3 Nc6", buffers, store).ok);
        // A position written again inside the run is read back as written last.
        PositionRecord changed = buffers[1];
        position::SetLastMove(changed, "Qh5");
        ASSERT_TRUE(store.WritePly(3, changed));
        ASSERT_TRUE(store.ReadPlies(1, 5, all));
        EXPECT_EQ(position::LastMoveText(all[2]), "Qh5");
        EXPECT_EQ(position::LastMoveText(all[3]), "Nf3");
    }
    // What the store wrote is in the file once the store is gone.
    FilePositionStore later(file);
    std::vector<PositionRecord> again;
    ASSERT_TRUE(later.ReadPlies(1, 5, again));
    EXPECT_EQ(again, all);
    EXPECT_TRUE(file.IsOpen());
}

TEST(Replay, FullDiskIsReported) {
    FilePositionStore store;
    if (!store.Open("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    PositionBuffers buffers;
    position::WriteInitialPosition(buffers[1]);
    buffers[2] = buffers[1];
    ReplayOutcome outcome = ReplayMovetext("1. e4 e5", buffers, store);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.LastPly, 0);  // nothing is known to be stored
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_NE(outcome.messages[0].find("/dev/full"), std::string::npos) << outcome.messages[0];
}

}  // namespace
}  // namespace pgn

namespace pgn {
namespace {

TEST(Replay, CommentPositionsPastShortIntegers) {
    // Knights out and back: 8 half-moves per round, no capture, no pawn move.
    std::string text;
    for (int round = 0; round < 1500; ++round) text += "Nf3 Nf6 Ng1 Ng8 Nc3 Nc6 Nb1 Nb8 ";
    ASSERT_GT(text.size(), 40000u);
    std::size_t brace = text.size() + 1;
    text += "{far away} e4\r\n";
    Replayed r = Replay(text);
    ASSERT_TRUE(r.outcome.ok);
    EXPECT_EQ(r.outcome.LastPly, 1500 * 8 + 2);
    EXPECT_EQ(r.outcome.Comments, (std::vector<CommentIndexEntry>{{1500 * 8 + 1, brace}}));
    EXPECT_EQ(r.last.FullmoveNumber, 1 + 1500 * 4);
}

// A real game with random junk between its moves: variations, comments, escape lines, NAGs,
// stray brackets, odd bytes. Whatever the replay makes of it, it stops cleanly, stores exactly
// LastPly positions, and leaves the last of them in both buffers.
TEST(Replay, ArbitraryTextNeverCorruptsTheStore) {
    const char* const moves[] = {"1.", "e4", "e5", "2.", "Nf3", "Nc6", "3.", "Bb5", "a6", "4.",
                                 "Ba4", "Nf6", "5.", "O-O", "Be7", "6.", "Re1", "b5", "7.", "Bb3",
                                 "d6", "8.", "c3", "O-O", "9.", "h3", "Nb8", "10.", "d4", "Nbd7"};
    const char* const junk[] = {"(", ")", "{", "}", ";", "\r\n", "\r\n%", "$", "$1", "0-1",
                                "1-0", "  ", "e8=Q", "=", "x", "-", "\xff", "\t", "*", "(1... d5)",
                                "{x}", "!?", "+", "#", "Kf7", "\n"};
    unsigned seed = 12345;
    int played = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        for (const char* move : moves) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 4 == 0) {
                seed = seed * 1103515245u + 12345u;
                text += junk[(seed >> 16) % (sizeof(junk) / sizeof(junk[0]))];
            }
            text += move;
            text += ' ';
        }
        SCOPED_TRACE(text);
        PositionBuffers buffers;
        position::WriteInitialPosition(buffers[1]);
        buffers[2] = buffers[1];
        MemoryPositionStore store;
        ReplayOutcome outcome = ReplayMovetext(text, buffers, store);
        PositionRecord last;
        ASSERT_TRUE(store.ReadPly(outcome.LastPly, last));
        PositionRecord beyond;
        EXPECT_FALSE(store.ReadPly(outcome.LastPly + 1, beyond));
        if (outcome.LastPly > 2) ++played;
        EXPECT_EQ(buffers[1], last);
        EXPECT_EQ(buffers[2], last);
        for (const CommentIndexEntry& c : outcome.Comments) {
            ASSERT_LE(c.BracePos, text.size());
            EXPECT_EQ(text[c.BracePos - 1], '{');
            EXPECT_LE(c.AfterPly, outcome.LastPly);
        }
        EXPECT_EQ(outcome.ok, outcome.messages.empty());
    }
    EXPECT_GT(played, 20);  // the texts do reach moves, not only errors at the first token
}

}  // namespace
}  // namespace pgn
