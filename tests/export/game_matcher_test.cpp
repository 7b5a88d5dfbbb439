/*
 * Checks the two decisions behind a game search: whether a game's facts satisfy the criteria, and
 * whether a position has the same squares as a reference. The first runs from a table, where each
 * row adjusts default criteria and a default game and states the expected answer. The second is
 * tried on edited records, then during replays, where a check object is handed to the loader and
 * asked afterwards whether the position came up. Those games come from corpus files or from lines
 * written in the test.
 */
#include "export/game_matcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pgn/game_loader.h"
#include "pgn/position_store.h"
#include "platform/ascii_text.h"
#include "tests/corpus_support.h"

namespace exporting {
namespace {

using pgn::ResultOption;

// The game each row starts from. Rows that leave it alone depend on these values, so a changed
// default can turn their answers, as with the B33 and 2510 rows. lastPly is set by hand and does
// not follow from moves, which holds just two moves a side.
struct Game {
    std::string white = "Morrow, J.", black = "Kasparov, G", eco = "B33", date = "1995.03.01";
    std::string whiteElo = "2510", blackElo = "2805";
    ResultOption result = ResultOption::WhiteWins;
    std::int64_t lastPly = 41;
    std::string moves = "1. e4 c5 2. Nf3 Nc6\r\n";
    bool found = false;

    GameFacts Facts() const {
        GameFacts f;
        f.White = white;
        f.Black = black;
        f.ECO = eco;
        f.Date = date;
        f.WhiteELO = whiteElo;
        f.BlackELO = blackElo;
        f.Result = result;
        f.LastPly = lastPly;
        f.Movetext = moves;
        f.PositionFound = found;
        return f;
    }
};

// One row of the table. Plain function pointers are enough because the lambdas capture nothing. A
// setCriteria that assigns the result of Player() replaces the whole object, so it must do that
// before it sets other fields, or they are lost.
struct Case {
    const char* name;
    void (*setCriteria)(SelectionCriteria&);
    void (*setGame)(Game&);
    bool matches;
};

void None(Game&) {}

// Builds criteria with the player test on. Both names are upper-cased here, so a row may write
// them in any case: "morr" goes in as "MORR" and is expected to match "Morrow, J.". An empty
// opponent, the default, is expected to restrict nothing.
SelectionCriteria Player(const char* name, PlayerColour colour = PlayerColour::Any,
                         PlayerResult outcome = PlayerResult::Any, const char* opponent = "") {
    SelectionCriteria c;
    c.PlayerOn = true;
    c.PlayerName = platform::UpperAscii(name);
    c.OpponentName = platform::UpperAscii(opponent);
    c.Colour = colour;
    c.PlayerOutcome = outcome;
    return c;
}

// A name found on both sides is taken as Black, so "a" with Anand against Adams fails a White-only
// search. An empty name begins every name and so counts as Black too, which leaves White, Morrow,
// as the opponent to compare. Dates compare as text: "1999.05.12" is longer than "1999" and sorts
// after it, while "1999.99.99" sorts after every day of that year. If a rating alone were cut to
// signed 16 bits, 40000 would become -25536 and 65536 would become 0, and both rows would give the
// opposite answer.
const Case kCases[] = {
    {"no criterion on", [](SelectionCriteria&) {}, None, true},
    // Result.
    {"result 1-0", [](SelectionCriteria& c) { c.ResultOn = true; c.Result = ResultChoice::WhiteWins; }, None, true},
    {"result 0-1 on a 1-0 game", [](SelectionCriteria& c) { c.ResultOn = true; c.Result = ResultChoice::BlackWins; }, None, false},
    {"decisive takes 0-1", [](SelectionCriteria& c) { c.ResultOn = true; c.Result = ResultChoice::Decisive; },
     [](Game& g) { g.result = ResultOption::BlackWins; }, true},
    {"decisive refuses a draw", [](SelectionCriteria& c) { c.ResultOn = true; c.Result = ResultChoice::Decisive; },
     [](Game& g) { g.result = ResultOption::Draw; }, false},
    {"1/2 or * takes an unfinished game", [](SelectionCriteria& c) { c.ResultOn = true; c.Result = ResultChoice::DrawOrNone; },
     [](Game& g) { g.result = ResultOption::NoResult; }, true},
    {"* refuses a draw", [](SelectionCriteria& c) { c.ResultOn = true; c.Result = ResultChoice::NoResult; },
     [](Game& g) { g.result = ResultOption::Draw; }, false},
    // Player, colour, player's result, opponent.
    {"morr matches White Morrow, J.", [](SelectionCriteria& c) { c = Player("morr"); }, None, true},
    {"morr matches Black morrow", [](SelectionCriteria& c) { c = Player("morr", PlayerColour::BlackOnly); },
     [](Game& g) { g.white = "Smith"; g.black = "morrow"; }, true},
    {"Black only, found only as White", [](SelectionCriteria& c) { c = Player("morr", PlayerColour::BlackOnly); }, None, false},
    {"White only, found as White", [](SelectionCriteria& c) { c = Player("MORROW", PlayerColour::WhiteOnly); }, None, true},
    {"name longer than the box", [](SelectionCriteria& c) { c = Player("Morrow, J. Jr"); }, None, false},
    {"name not at the beginning", [](SelectionCriteria& c) { c = Player("row"); }, None, false},
    {"found on both sides counts as Black", [](SelectionCriteria& c) { c = Player("a", PlayerColour::WhiteOnly); },
     [](Game& g) { g.white = "Anand"; g.black = "Adams"; }, false},
    {"empty name: every game has the player as Black", [](SelectionCriteria& c) { c = Player("", PlayerColour::BlackOnly); }, None, true},
    {"empty name: White only matches nothing", [](SelectionCriteria& c) { c = Player("", PlayerColour::WhiteOnly); }, None, false},
    {"empty name: opponent compared with White", [](SelectionCriteria& c) { c = Player("", PlayerColour::Any, PlayerResult::Any, "morrow"); }, None, true},
    {"wins as White", [](SelectionCriteria& c) { c = Player("morr", PlayerColour::Any, PlayerResult::WinsOnly); }, None, true},
    {"losses as White on 1-0", [](SelectionCriteria& c) { c = Player("morr", PlayerColour::Any, PlayerResult::LossesOnly); }, None, false},
    {"wins as Black on 0-1", [](SelectionCriteria& c) { c = Player("kasp", PlayerColour::Any, PlayerResult::WinsOnly); },
     [](Game& g) { g.result = ResultOption::BlackWins; }, true},
    {"losses as Black on 1-0", [](SelectionCriteria& c) { c = Player("kasp", PlayerColour::Any, PlayerResult::LossesOnly); }, None, true},
    {"draws/unfinished takes *", [](SelectionCriteria& c) { c = Player("kasp", PlayerColour::Any, PlayerResult::DrawsOrUnfinished); },
     [](Game& g) { g.result = ResultOption::NoResult; }, true},
    {"draws/unfinished refuses 1-0", [](SelectionCriteria& c) { c = Player("kasp", PlayerColour::Any, PlayerResult::DrawsOrUnfinished); }, None, false},
    {"opponent beginning matches", [](SelectionCriteria& c) { c = Player("morr", PlayerColour::Any, PlayerResult::Any, "kasparov"); }, None, true},
    {"opponent differs", [](SelectionCriteria& c) { c = Player("morr", PlayerColour::Any, PlayerResult::Any, "Karpov"); }, None, false},
    // ECO: byte order, case matters, a beginning sorts first.
    {"B33 in B20..B99", [](SelectionCriteria& c) { c.EcoOn = true; c.EcoLow = "B20"; c.EcoHigh = "B99"; }, None, true},
    {"b33 not in B20..B99", [](SelectionCriteria& c) { c.EcoOn = true; c.EcoLow = "B20"; c.EcoHigh = "B99"; },
     [](Game& g) { g.eco = "b33"; }, false},
    {"empty ECO not in B20..B99", [](SelectionCriteria& c) { c.EcoOn = true; c.EcoLow = "B20"; c.EcoHigh = "B99"; },
     [](Game& g) { g.eco = ""; }, false},
    {"empty ECO in ..C99", [](SelectionCriteria& c) { c.EcoOn = true; c.EcoHigh = "C99"; },
     [](Game& g) { g.eco = ""; }, true},
    {"B99 itself is inside", [](SelectionCriteria& c) { c.EcoOn = true; c.EcoLow = "B20"; c.EcoHigh = "B99"; },
     [](Game& g) { g.eco = "B99"; }, true},
    // Date.
    {"1995.03.01 in 1990..1999", [](SelectionCriteria& c) { c.DateOn = true; c.DateLow = "1990"; c.DateHigh = "1999"; }, None, true},
    {"1999.05.12 sorts after 1999", [](SelectionCriteria& c) { c.DateOn = true; c.DateLow = "1990"; c.DateHigh = "1999"; },
     [](Game& g) { g.date = "1999.05.12"; }, false},
    {"1999.99.99 takes all of 1999", [](SelectionCriteria& c) { c.DateOn = true; c.DateLow = "1990"; c.DateHigh = "1999.99.99"; },
     [](Game& g) { g.date = "1999.05.12"; }, true},
    {"1989 before 1990", [](SelectionCriteria& c) { c.DateOn = true; c.DateLow = "1990"; c.DateHigh = "1999"; },
     [](Game& g) { g.date = "1989.12.31"; }, false},
    // Ratings.
    {"empty White rating fails 2500..", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2500; },
     [](Game& g) { g.whiteElo = ""; }, false},
    {"empty White rating passes 0..2000", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloHigh = 2000; },
     [](Game& g) { g.whiteElo = ""; }, true},
    {"2510 in 2500..2600", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2500; c.WhiteEloHigh = 2600; }, None, true},
    {"2510 above ..2509", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloHigh = 2509; }, None, false},
    {"a negative bound is no bound", [](SelectionCriteria& c) { c.BlackEloOn = true; c.BlackEloLow = -5; c.BlackEloHigh = -1; }, None, true},
    {"Black 2805 below 2806..", [](SelectionCriteria& c) { c.BlackEloOn = true; c.BlackEloLow = 2806; }, None, false},
    {"ratings past 16 bits", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 40000; c.WhiteEloHigh = 70000; },
     [](Game& g) { g.whiteElo = "65536"; }, true},
    {"rating 40000 above ..39999", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloHigh = 39999; },
     [](Game& g) { g.whiteElo = "40000"; }, false},
    // A rating on a bound is inside: 2500..2600 takes 2500 and 2600, refuses 2499 and 2601.
    {"White 2500 on the low bound", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2500; c.WhiteEloHigh = 2600; },
     [](Game& g) { g.whiteElo = "2500"; }, true},
    {"White 2600 on the high bound", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2500; c.WhiteEloHigh = 2600; },
     [](Game& g) { g.whiteElo = "2600"; }, true},
    {"White 2550 inside", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2500; c.WhiteEloHigh = 2600; },
     [](Game& g) { g.whiteElo = "2550"; }, true},
    {"White 2499 just below", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2500; c.WhiteEloHigh = 2600; },
     [](Game& g) { g.whiteElo = "2499"; }, false},
    {"White 2601 just above", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2500; c.WhiteEloHigh = 2600; },
     [](Game& g) { g.whiteElo = "2601"; }, false},
    {"Black 2700 on the low bound", [](SelectionCriteria& c) { c.BlackEloOn = true; c.BlackEloLow = 2700; c.BlackEloHigh = 2800; },
     [](Game& g) { g.blackElo = "2700"; }, true},
    {"Black 2800 on the high bound", [](SelectionCriteria& c) { c.BlackEloOn = true; c.BlackEloLow = 2700; c.BlackEloHigh = 2800; },
     [](Game& g) { g.blackElo = "2800"; }, true},
    {"Black 2750 inside", [](SelectionCriteria& c) { c.BlackEloOn = true; c.BlackEloLow = 2700; c.BlackEloHigh = 2800; },
     [](Game& g) { g.blackElo = "2750"; }, true},
    {"Black 2699 just below", [](SelectionCriteria& c) { c.BlackEloOn = true; c.BlackEloLow = 2700; c.BlackEloHigh = 2800; },
     [](Game& g) { g.blackElo = "2699"; }, false},
    {"Black 2801 just above", [](SelectionCriteria& c) { c.BlackEloOn = true; c.BlackEloLow = 2700; c.BlackEloHigh = 2800; },
     [](Game& g) { g.blackElo = "2801"; }, false},
    // A bound alone: the other side open.
    {"White 2500 on a low bound alone", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2500; },
     [](Game& g) { g.whiteElo = "2500"; }, true},
    {"Black 2800 on a high bound alone", [](SelectionCriteria& c) { c.BlackEloOn = true; c.BlackEloHigh = 2800; },
     [](Game& g) { g.blackElo = "2800"; }, true},
    {"low bound equal to the high bound", [](SelectionCriteria& c) { c.WhiteEloOn = true; c.WhiteEloLow = 2510; c.WhiteEloHigh = 2510; }, None, true},
    // Length, in stored positions.
    {"41 positions in 0..41", [](SelectionCriteria& c) { c.PlyOn = true; c.PlyHigh = 41; }, None, true},
    {"42 positions above 0..41", [](SelectionCriteria& c) { c.PlyOn = true; c.PlyHigh = 41; },
     [](Game& g) { g.lastPly = 42; }, false},
    {"41 below 42..", [](SelectionCriteria& c) { c.PlyOn = true; c.PlyLow = 42; }, None, false},
    {"40000 positions in 32768..", [](SelectionCriteria& c) { c.PlyOn = true; c.PlyLow = 32768; },
     [](Game& g) { g.lastPly = 40000; }, true},
    // Moves text.
    {"moves text found", [](SelectionCriteria& c) { c.MovesOn = true; c.MovesText = "Nf3 Nc6"; }, None, true},
    {"moves text is case-sensitive", [](SelectionCriteria& c) { c.MovesOn = true; c.MovesText = "nf3"; }, None, false},
    {"empty moves text found in any movetext", [](SelectionCriteria& c) { c.MovesOn = true; }, None, true},
    {"empty moves text not found in an empty movetext", [](SelectionCriteria& c) { c.MovesOn = true; },
     [](Game& g) { g.moves = ""; }, false},
    // Position.
    {"position not found", [](SelectionCriteria& c) { c.PositionOn = true; }, None, false},
    {"position found", [](SelectionCriteria& c) { c.PositionOn = true; }, [](Game& g) { g.found = true; }, true},
    // Several at once: every one must hold.
    {"two criteria, one fails", [](SelectionCriteria& c) { c = Player("morr"); c.ResultOn = true; c.Result = ResultChoice::Draw; }, None, false},
};

// Criteria and game are made anew for each row, so no row sees what an earlier one set. A failed
// row is reported by its name and the loop goes on, so one run shows every row that fails.
TEST(GameMatchesCriteria, EachCriterionAndItsEdges) {
    for (const Case& c : kCases) {
        SelectionCriteria criteria;
        c.setCriteria(criteria);
        Game game;
        c.setGame(game);
        EXPECT_EQ(GameMatchesCriteria(criteria, game.Facts()), c.matches) << c.name;
    }
}

// The squares are numbered in rows of eight from Black's back rank, which the indexes below rely
// on. 0 is a corner with a Black rook, 40 and 41 lie in the empty row 5, 52 is 6 * 8 + 4 in
// White's pawn row, and 36 is 4 * 8 + 4, two rows ahead on the same file.
TEST(PositionMatchesSearch, EmptySquaresMatchWhateverColourTheyHold) {
    position::PositionRecord reference;
    position::WriteInitialPosition(reference);
    position::PositionRecord current = reference;
    EXPECT_TRUE(PositionMatchesSearch(current, reference));

    // One change goes into each record, so whichever colour the initial set-up gives its empty
    // squares, at least one of squares 40 and 41 now differs between the two.
    current.Squares[40].Colour = position::Side::White;  // an empty square of the other colour
    reference.Squares[41].Colour = position::Side::Black;
    EXPECT_TRUE(PositionMatchesSearch(current, reference));

    current.SideToMove = position::Side::Black;  // only the squares count
    current.CastlingRights = {0, 0, 0, 0};
    EXPECT_TRUE(PositionMatchesSearch(current, reference));

    position::PositionRecord recoloured = reference;
    recoloured.Squares[0].Colour = position::Side::White;  // a Black rook turned White
    EXPECT_FALSE(PositionMatchesSearch(recoloured, reference));

    // The pawn's step makes two squares differ in piece: 52 is empty where the reference has a
    // pawn, and 36 has a pawn where the reference is empty. An empty square excuses a different
    // colour, not a different piece.
    position::PositionRecord moved = reference;
    moved.Squares[52] = {' ', position::Side::White};
    moved.Squares[36] = {'P', position::Side::White};
    EXPECT_FALSE(PositionMatchesSearch(moved, reference));
}

// Returns the lines of one game, counted from 1, going by blank lines alone. It relies on a single
// blank line between header and movetext and none inside either: a second one after the header
// would end the game there, and the movetext would count as the next game. Extra blank lines
// between games do no harm. The result is empty if the file cannot be opened or has too few games.
std::vector<std::string> CorpusGameLines(const std::string& file, int gameNumber) {
    std::ifstream in(test_corpus::Directory() + "/pgn/" + file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    int game = 0;
    int state = 0;  // 0 between games, 1 header, 2 movetext
    while (std::getline(in, line)) {
        // The file is read in binary, so Windows line ends leave a carriage return on the line. It
        // has to go before the blank test, which looks for spaces only and would take a lone
        // carriage return for text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool blank = line.find_first_not_of(' ') == std::string::npos;
        // For header, blank, moves, blank the state goes to 1, to 2, stays 2, then returns to 0,
        // where the read stops if this was the wanted game. A last game with no blank line after
        // it ends with the file instead.
        if (state == 0 && !blank) { ++game; state = 1; }
        else if (state == 1 && blank) state = 2;
        else if (state == 2 && blank) { state = 0; if (game == gameNumber) break; continue; }
        // The blank line after the header is stored too, because state is already 2 by now. The
        // loader thus gets header, blank line and movetext, laid out like the shuffle game further
        // down.
        if (game == gameNumber && state != 0) lines.push_back(line);
    }
    return lines;
}

// Loads a game once to fetch a reference position, then replays games with a check attached. The
// check is passed by address, so it must outlive the load. Each replay has its own check, so a hit
// in one cannot show up in another's answer.
TEST(SearchPositionCheck, FindsAPositionOfACorpusGameDuringTheReplay) {
    ANNOTRIX_REQUIRE_CORPUS();
    std::vector<std::string> lines = CorpusGameLines("kasparov-deep-blue-1997.pgn", 2);
    ASSERT_FALSE(lines.empty());
    position::PositionBuffers buffers;
    pgn::MemoryPositionStore store;
    pgn::LoadedGame game = pgn::LoadGameFromLines(lines, buffers, store);
    ASSERT_TRUE(game.replay.ok);
    // Position 1 is the start, so 20 moves a side end at 1 + 2 * 20 = 41. Asking for more than
    // that puts the reference inside the game, not at its end.
    ASSERT_GT(game.replay.LastPly, 41);

    // The position after 20 moves of each side is found in the same game.
    position::PositionRecord reference;
    ASSERT_TRUE(store.ReadPly(41, reference));
    SearchPositionCheck check(reference);
    pgn::MemoryPositionStore again;
    pgn::LoadGameFromLines(lines, buffers, again, &check);
    EXPECT_TRUE(check.Found());

    // Another game of the match does not reach it.
    SearchPositionCheck other(reference);
    pgn::LoadGameFromLines(CorpusGameLines("kasparov-deep-blue-1997.pgn", 1), buffers, again, &other);
    EXPECT_FALSE(other.Found());

    // The start position is never compared: the standard set-up matches no game that does not
    // come back to it.
    position::PositionRecord start;
    position::WriteInitialPosition(start);
    // This replay and the shuffle below share one reference and belong together: the first shows
    // that position 1 is passed over, the second that the same set-up is still found when it
    // arises later.
    SearchPositionCheck initial(start);
    pgn::LoadGameFromLines(lines, buffers, again, &initial);
    EXPECT_FALSE(initial.Found());

    // A game that comes back to the start set-up (knights out and home again) matches it.
    std::vector<std::string> shuffle = {"[Event \"x\"]", "", "1. Nf3 Nf6 2. Ng1 Ng8 *"};
    // The four knight moves give positions 2 to 5. After 2... Ng8 every piece is back on its first
    // square, so position 5 is the one expected to match.
    SearchPositionCheck back(start);
    pgn::LoadGameFromLines(shuffle, buffers, again, &back);
    EXPECT_TRUE(back.Found());
}

}  // namespace
}  // namespace exporting
