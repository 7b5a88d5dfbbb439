// The one table of annotation signs: the usual signs, "$n" for a NAG it lacks, and NAG tokens
// written as signs in a piece of moves text.
#include "pgn/nag_symbols.h"

#include <gtest/gtest.h>

namespace pgn {
namespace {

TEST(NagSymbolsTest, UsualSignsAndTheNumberForOthers) {
    const std::pair<int, const char*> cases[] = {
        {1, "!"},          {2, "?"},          {3, "!!"},         {4, "??"},
        {5, "!?"},         {6, "?!"},         {10, "="},         {13, "\u221E"},
        {14, "\u2A72"},    {15, "\u2A71"},    {16, "\u00B1"},    {17, "\u2213"},
        {18, "+\u2212"},   {19, "\u2212+"},   {22, "\u2A00"},    {32, "\u27F3"},
        {36, "\u2191"},    {40, "\u2192"},    {132, "\u21C6"},   {138, "\u2A01"},
        {140, "\u2206"},   {142, "\u2313"},   {146, "N"},        {0, "$0"},
        {9, "$9"},         {147, "$147"},     {255, "$255"},     {-3, "$-3"},
    };
    for (const auto& [nag, sign] : cases) EXPECT_EQ(NagText(nag), sign) << nag;
}

TEST(NagSymbolsTest, NagTokensInMovesTextBecomeSigns) {
    const std::pair<const char*, const char*> cases[] = {
        {"1. e4 $1 e5 $2", "1. e4 ! e5 ?"},
        {"($5 1... c5)\r\n$18", "(!? 1... c5)\r\n+\u2212"},
        {"e4 $1$2 $ $x $12345 a$1", "e4 $1$2 $ $x $12345 a$1"},  // no NAG tokens: as written
        {"Nf3 $200)", "Nf3 $200)"},
    };
    for (const auto& [moves, shown] : cases) EXPECT_EQ(WithNagSigns(moves), shown) << moves;
}

}  // namespace
}  // namespace pgn
