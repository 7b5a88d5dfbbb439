/*
 * Compares platform::UsableCpuCount with the CPU affinity mask the kernel reports, and with
 * ANNOTRIX_WORKERS, whose value wins when it is a number from 1 to 1024. Both tests read the real
 * mask first, so the expected counts follow the machine. The first test also narrows the mask for
 * a moment and then puts it back.
 */
#include "platform/cpu_count.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <string>

#include "tests/scoped_environment.h"

namespace {

using test_env::ScopedEnvironment;

TEST(UsableCpuCount, CountsTheCpusOfTheAffinityMaskNotOfTheMachine) {
    ScopedEnvironment unset("ANNOTRIX_WORKERS", nullptr);
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(platform::UsableCpuCount(), CPU_COUNT(&all));

    // Kept to one CPU (as by taskset -c N), the count is 1 whatever the machine has.
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const int kept = platform::UsableCpuCount();
    // Put back before the count is checked, so later tests in this process do not inherit the
    // one-CPU mask.
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(kept, 1);
}

TEST(UsableCpuCount, TheEnvironmentSetsTheCountWhenItIsANumberInRange) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    const struct {
        const char* value;
        int expected;  // 0: the affinity mask's count
    } cases[] = {{"3", 3},    {"1", 1},  {"1024", 1024}, {"0", 0},
                 {"1025", 0}, {"-2", 0}, {"4x", 0},      {"", 0}};
    for (const auto& c : cases) {
        ScopedEnvironment set("ANNOTRIX_WORKERS", c.value);
        EXPECT_EQ(platform::UsableCpuCount(), c.expected ? c.expected : CPU_COUNT(&all))
            << "'" << c.value << "'";
    }
}

}  // namespace
