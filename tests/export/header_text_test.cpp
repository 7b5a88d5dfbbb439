#include "export/header_text.h"

#include <gtest/gtest.h>

namespace {

pgn::GameHeader Header(const char* white, const char* whiteElo, const char* black,
                       const char* blackElo, const char* event, const char* site, const char* date,
                       const char* eco) {
    pgn::GameHeader h;
    h.White = white;
    h.WhiteELO = whiteElo;
    h.Black = black;
    h.BlackELO = blackElo;
    h.Event = event;
    h.Site = site;
    h.Date = date;
    h.ECO = eco;
    h.Round = "7";          // never shown
    h.ResultValue = "1-0";  // never shown
    h.Result = pgn::ResultOption::WhiteWins;
    return h;
}

TEST(HeaderTextTest, LinesByPresentFields) {
    struct Case {
        pgn::GameHeader header;
        const char* expected;
    };
    const Case cases[] = {
        {Header("Tal, M", "2700", "Fischer, R", "2650", "Candidates", "Bled", "1959.09.07", "B20"),
         "W: Tal, M (2700)\r\nB: Fischer, R (2650)\r\nCandidates\r\nBled, 1959.09.07\r\nB20\r\n"},
        // White rating empty, Black present.
        {Header("A", "", "B", "2100", "", "", "", ""), "W: A\r\nB: B (2100)\r\n"},
        // Site without Date, Date without Site, neither (ECO follows the Event line).
        {Header("A", "", "B", "", "Ev", "Bled", "", ""), "W: A\r\nB: B\r\nEv\r\nBled\r\n"},
        {Header("A", "", "B", "", "Ev", "", "1959.??.??", "E00"),
         "W: A\r\nB: B\r\nEv\r\n1959.??.??\r\nE00\r\n"},
        {Header("A", "", "B", "", "Ev", "", "", "E00"), "W: A\r\nB: B\r\nEv\r\nE00\r\n"},
        // Every box empty: the two player lines only.
        {Header("", "", "", "", "", "", "", ""), "W: \r\nB: \r\n"},
        // Texts as they stand: blanks and case kept, a blank rating still counts as present.
        {Header(" tal ", " ", "b", "", " ev ", " s", "d ", "b20"),
         "W:  tal  ( )\r\nB: b\r\n ev \r\n s, d \r\nb20\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(exporting::HeaderText(c.header), c.expected);
}

}  // namespace
