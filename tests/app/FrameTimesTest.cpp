// The frame-time figures of the headless summary.
#include "app/FrameTimes.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimesTest, NearestRankPercentileMeanAndWorst) {
    FrameTimes none;
    EXPECT_EQ(none.mean(), 0);
    EXPECT_EQ(none.percentile(99), 0);
    EXPECT_EQ(none.worst(), 0);

    // 1..100 ms added out of order, 100 frames.
    FrameTimes t;
    for (int i = 0; i < 100; ++i) t.add(double((i * 37) % 100 + 1));
    EXPECT_EQ(t.count(), 100u);
    EXPECT_DOUBLE_EQ(t.mean(), 50.5);
    EXPECT_EQ(t.worst(), 100);
    const struct { double p, expected; } cases[] = {{99, 99}, {50, 50}, {100, 100}, {0, 1}, {99.5, 100}, {1, 1}, {150, 100}};
    for (const auto& c : cases) EXPECT_EQ(t.percentile(c.p), c.expected) << "p" << c.p;

    // One slow frame among a thousand is the worst, not the 99th percentile.
    FrameTimes spike;
    for (int i = 0; i < 999; ++i) spike.add(0.1);
    spike.add(50);
    EXPECT_EQ(spike.percentile(99), 0.1);
    EXPECT_EQ(spike.worst(), 50);
    // Frames are told apart to the microsecond, and the slow ones past the bins exactly.
    FrameTimes mixed;
    for (const double ms : {0.1234567, 0.1236, 250.5, 0.0004, 120.25}) mixed.add(ms);
    EXPECT_DOUBLE_EQ(mixed.percentile(20), 0);
    EXPECT_DOUBLE_EQ(mixed.percentile(40), 0.123);
    EXPECT_DOUBLE_EQ(mixed.percentile(60), 0.124);
    EXPECT_EQ(mixed.percentile(80), 120.25);
    EXPECT_EQ(mixed.percentile(100), 250.5);
    EXPECT_EQ(mixed.worst(), 250.5);
    // A single frame is every percentile.
    FrameTimes one;
    one.add(3);
    EXPECT_EQ(one.percentile(99), 3);
    EXPECT_EQ(one.percentile(0), 3);
}

}  // namespace
