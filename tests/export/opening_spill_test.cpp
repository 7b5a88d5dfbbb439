// Sorting the explorer index's tuples in bounded memory: with a buffer of a few tuples the
// tuples go through many runs, more than one merge reads at once, and still come out in the
// order a sort of all of them in memory gives.
#include "export/opening_spill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

namespace {

using exporting::PositionTuple;
using exporting::TupleSorter;

auto Fields(const PositionTuple& t) {
    return std::make_tuple(t.key, t.check, t.game, t.move, t.year, t.rating, t.result,
                           t.whiteToMove);
}

// Tuples as a build makes them: games in order, keys often repeated (the same position in
// several games), some keys far apart and some next to each other. No two are equal in the
// sort's order, as no game reaches a position twice in a build.
std::vector<PositionTuple> SomeTuples(int count) {
    std::mt19937_64 random(20241231);
    std::vector<std::uint64_t> keys = {0, 1, 2, ~std::uint64_t{0}};
    for (int i = 0; i < 40; ++i) keys.push_back(random());
    std::vector<PositionTuple> tuples;
    for (int i = 0; i < count; ++i) {
        PositionTuple t;
        t.key = random() % 3 == 0 ? random() : keys[random() % keys.size()];
        t.check = static_cast<std::uint32_t>(random() % 3);
        t.game = static_cast<std::uint32_t>(1 + i);
        t.move = static_cast<std::uint16_t>(random() % 5);
        t.year = static_cast<std::uint16_t>(random() % 2100);
        t.rating = static_cast<std::uint16_t>(random() % 3000);
        t.result = static_cast<std::uint8_t>(random() % 4);
        t.whiteToMove = random() % 2 == 0;
        tuples.push_back(t);
    }
    return tuples;
}

TEST(TupleSorter, ManySmallRunsMergeIntoTheOrderOfOneSort) {
    struct Case {
        std::size_t buffer;
        int tuples;
    };
    // One run; a few; more than one merge reads at once (two passes).
    for (const Case c : {Case{100000, 3000}, Case{500, 3000}, Case{7, 3000}}) {
        const std::vector<PositionTuple> in = SomeTuples(c.tuples);
        TupleSorter sorter(c.buffer);
        ASSERT_TRUE(sorter.Start().ok);
        for (const PositionTuple& t : in) ASSERT_TRUE(sorter.Add(t));
        ASSERT_TRUE(sorter.Finish().ok);
        EXPECT_EQ(sorter.RunCount(), static_cast<int>((in.size() + c.buffer - 1) / c.buffer));
        std::vector<PositionTuple> out;
        platform::Status merged = sorter.Merge([&](const PositionTuple& t) {
            out.push_back(t);
            return true;
        });
        ASSERT_TRUE(merged.ok) << merged.message;

        std::vector<PositionTuple> expected = in;
        std::stable_sort(expected.begin(), expected.end(), exporting::TupleBefore);
        ASSERT_EQ(out.size(), expected.size()) << "buffer " << c.buffer;
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(Fields(out[i]), Fields(expected[i])) << "buffer " << c.buffer << " at " << i;
    }
}

TEST(TupleSorter, AMergeStopsWhenAsked) {
    TupleSorter sorter(10);
    ASSERT_TRUE(sorter.Start().ok);
    for (const PositionTuple& t : SomeTuples(100)) ASSERT_TRUE(sorter.Add(t));
    ASSERT_TRUE(sorter.Finish().ok);
    int taken = 0;
    ASSERT_TRUE(sorter.Merge([&](const PositionTuple&) { return ++taken < 5; }).ok);
    EXPECT_EQ(taken, 5);
}

}  // namespace
