// Ribbons for lines: the width curve along the length, lying across the plane's normal, and
// points that give no direction.
#include "platform/render/LineRibbon.h"

#include <gtest/gtest.h>

namespace {

TEST(LineRibbonTest, AFlatRibbonFollowsTheWidthCurveAlongItsLengthAcrossThePlane) {
    // Along +X on the ground, the plane's normal straight down (the route lying flat):
    // the width grows from 2 m at the start to 4 m at the end, by length, not by point.
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}};
    const auto v = buildRibbon(points, [](float t) { return 2 + 2 * t; }, false, Vec3(0, -1, 0));
    ASSERT_EQ(v.size(), 12u);  // two triangles per segment
    for (const RibbonVertex& r : v) EXPECT_FLOAT_EQ(r.position.y, 0);
    EXPECT_NEAR(std::abs(v[0].position.z - v[1].position.z), 2.0f, 1e-4f);   // the first point
    EXPECT_NEAR(std::abs(v[6].position.z - v[7].position.z), 2.2f, 1e-4f);   // a tenth of the way
    EXPECT_NEAR(v[8].uv.x, 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(v[10].position.z - v[11].position.z), 4.0f, 1e-4f);  // the last point
}

TEST(LineRibbonTest, ARibbonFacingTheCameraStandsAcrossTheLineOfSight) {
    const auto v = buildRibbon({{0, 0, 0}, {0, 0, 10}}, [](float) { return 1.0f; }, true, Vec3(0, 0, -5));
    ASSERT_EQ(v.size(), 6u);
    // Seen from behind along the line, the ribbon spreads sideways, never up or down.
    EXPECT_NEAR(std::abs(v[0].position.x - v[1].position.x), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v[0].position.y, v[1].position.y);
}

TEST(LineRibbonTest, PointsThatGiveNoDirectionDrawNothingAndRepeatsAreDropped) {
    const auto one = [](float) { return 1.0f; };
    EXPECT_TRUE(buildRibbon({}, one, true, Vec3(0, 5, 0)).empty());
    EXPECT_TRUE(buildRibbon({{1, 2, 3}}, one, true, Vec3(0, 5, 0)).empty());
    EXPECT_TRUE(buildRibbon({{1, 2, 3}, {1, 2, 3}}, one, true, Vec3(0, 5, 0)).empty());
    EXPECT_EQ(buildRibbon({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}}, one, false, Vec3(0, 1, 0)).size(), 6u);
}

}  // namespace
