// Keyed curves: values between keys, held ends, and key order.
#include "platform/core/Curve.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveTest, ACurveInterpolatesBetweenItsKeysAndHoldsItsEnds) {
    struct Case {
        const char* curve;
        Curve c;
        float t, value;
    };
    const Curve line = Curve::linear(0, 0, 10, 100);
    // The keys are given last one first, so evaluation depends on them being sorted by time. Flat
    // tangents give the blend 3u² - 2u³: at t = 2.5, u is 0.25 and the result 0.1875 - 0.03125 =
    // 0.15625 of 100, where the straight line gives 25.
    const Curve eased({{10, 100, 0, 0}, {0, 0, 0, 0}});  // keys out of order, flat tangents
    const Case cases[] = {
        {"line", line, -5, 0},
        {"line", line, 0, 0},
        {"line", line, 2.5f, 25},
        {"line", line, 5, 50},
        {"line", line, 10, 100},
        {"line", line, 20, 100},
        {"eased", eased, 0, 0},
        {"eased", eased, 5, 50},
        {"eased", eased, 2.5f, 15.625f},
        {"eased", eased, 10, 100},
        {"constant", Curve::constant(3), -1, 3},
        {"constant", Curve::constant(3), 99, 3},
        {"empty", Curve(), 1, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.c.evaluate(c.t), c.value, 1e-4f) << c.curve << " at " << c.t;
}

TEST(CurveTest, AddedKeysTakeTheirPlaceInTime) {
    Curve c = Curve::linear(0, 0, 10, 10);
    // The straight line would read 5 here, so a result of 50 proves the added key is used.
    c.addKey({5, 50, 0, 0});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[1].time, 5);
    EXPECT_NEAR(c.evaluate(5), 50, 1e-4f);
}

}  // namespace
