// The scoped flag of the Change suppressions: set inside, its old value back after, also when
// an exception leaves the scope.
#include "ui/flag_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ui {
namespace {

TEST(FlagGuard, SetsForTheScopeAndRestoresEvenOnAnException) {
    bool flag = false;
    {
        FlagGuard outer(flag);
        EXPECT_TRUE(flag);
        {
            FlagGuard inner(flag);
            EXPECT_TRUE(flag);
        }
        EXPECT_TRUE(flag);  // the inner scope gives back the outer one's value
    }
    EXPECT_FALSE(flag);
    EXPECT_THROW(
        {
            FlagGuard guard(flag);
            throw std::runtime_error("load failed");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}

}  // namespace
}  // namespace ui
