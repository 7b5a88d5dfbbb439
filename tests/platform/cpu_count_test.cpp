#include "platform/cpu_count.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <string>

namespace {

// Sets an environment variable for the test's span.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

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
