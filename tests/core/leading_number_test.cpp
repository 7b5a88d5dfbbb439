// The number a text starts with and its one rounding rule.
#include "core/leading_number.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// Both functions must agree on each text: without a number the rounded result is 0. Reading stops
// at the first character that doesn't fit, and exponents aren't read, so 1e5 gives 1. -2.5 becomes
// -3, and 99999999 is cut to the limit 100.
TEST(LeadingNumber, ReadsOneWayAndRoundsHalfAwayFromZero) {
    struct Case {
        const char* text;
        bool number;
        long long rounded;  // within -100..100, 0 when none
    } cases[] = {
        {"12", true, 12},     {" 7", true, 7},     {"\t-4", true, -4}, {"+3", true, 3},
        {"2.5", true, 3},     {"-2.5", true, -3},  {"2.6", true, 3},   {"2.49", true, 2},
        {"0.5", true, 1},     {"3.", true, 3},     {".5", true, 1},    {"15x", true, 15},
        {"abc", false, 0},    {"", false, 0},      {"-", false, 0},    {".", false, 0},
        {"1e5", true, 1},     {"99999999", true, 100}, {"-99999999", true, -100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text).has_value(), c.number) << c.text;
        EXPECT_EQ(RoundedLeadingNumber(c.text, -100, 100), c.rounded) << c.text;
    }
    // With no number in the text, the last argument replaces the 0.
    EXPECT_EQ(RoundedLeadingNumber("x", -100, 100, 42), 42);
}

}  // namespace
}  // namespace core
