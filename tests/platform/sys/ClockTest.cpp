#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An installed virtual source is what every reader sees, and it moves only when advanced.
TEST(Clock, VirtualSourceMovesOnlyWhenAdvanced) {
    auto source = std::make_shared<plat::VirtualTimeSource>(1000.0);
    plat::Clock::SetSource(source);
    EXPECT_DOUBLE_EQ(plat::Clock::Source().MonotonicSeconds(), 0.0);
    source->Advance(1.5);
    source->Advance(-3.0); // ignored: the counter never goes back
    EXPECT_DOUBLE_EQ(plat::Clock::Source().MonotonicSeconds(), 1.5);
    EXPECT_DOUBLE_EQ(plat::Clock::Source().WallSeconds(), 1001.5);
    plat::Clock::Reset();
}

// The system source is monotonic and its wall time is a plausible Unix time.
TEST(Clock, SystemSourceIsMonotonic) {
    plat::Clock::Reset();
    const double a = plat::Clock::Source().MonotonicSeconds();
    const double b = plat::Clock::Source().MonotonicSeconds();
    EXPECT_LE(a, b);
    EXPECT_GT(plat::Clock::Source().WallSeconds(), 1.6e9);
}

} // namespace
