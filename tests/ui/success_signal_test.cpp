// The success signal: two bells through the display, a moment apart.
#include <gtest/gtest.h>

#include <chrono>

#include "forms/headless_backend.h"
#include "ui/success_signal.h"

namespace ui {
namespace {

TEST(SuccessSignal, RingsTwiceWithAGapBetween) {
    forms::HeadlessBackend backend;
    const auto start = std::chrono::steady_clock::now();
    SuccessSignal(backend);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(backend.Bells(), 2);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(),
              kSuccessSignalGapMs);
}

}  // namespace
}  // namespace ui
