// Ribbons for lines: the width curve along the length, lying across the plane's normal, and
// points that give no direction.
#include "platform/render/LineRibbon.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(LineRibbonTest, AFlatRibbonFollowsTheWidthCurveAlongItsLengthAcrossThePlane) {
    // Along +X on the ground, the plane's normal straight down (the route lying flat):
    // the width grows from 2 m at the start to 4 m at the end, by length, not by point.
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}};
    const auto v = buildRibbon(
        points, [](float t) { return 2 + 2 * t; }, false, Vec3(0, -1, 0));
    ASSERT_EQ(v.size(), 12u);  // two triangles per segment
    for (const RibbonVertex& r : v) EXPECT_FLOAT_EQ(r.position.y, 0);
    EXPECT_NEAR(std::abs(v[0].position.z - v[1].position.z), 2.0f, 1e-4f);  // the first point
    EXPECT_NEAR(std::abs(v[6].position.z - v[7].position.z), 2.2f, 1e-4f);  // a tenth of the way
    EXPECT_NEAR(v[8].uv.x, 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(v[10].position.z - v[11].position.z), 4.0f, 1e-4f);  // the last point
}

TEST(LineRibbonTest, ARibbonFacingTheCameraStandsAcrossTheLineOfSight) {
    const auto v = buildRibbon(
        {{0, 0, 0}, {0, 0, 10}}, [](float) { return 1.0f; }, true, Vec3(0, 0, -5));
    ASSERT_EQ(v.size(), 6u);
    // Seen from behind along the line, the ribbon spreads sideways, never up or down.
    EXPECT_NEAR(std::abs(v[0].position.x - v[1].position.x), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v[0].position.y, v[1].position.y);
}

TEST(LineRibbonTest, RoundEndsReachHalfTheWidthPastTheEndsAndRoundJointsFillTheOuterSide) {
    const auto two = [](float) { return 2.0f; };
    const auto has = [](const std::vector<RibbonVertex>& v, const std::function<bool(const Vec3&)>& f) {
        return std::any_of(v.begin(), v.end(), [&](const RibbonVertex& r) { return f(r.position); });
    };
    const auto capped = buildRibbon({{0, 0, 0}, {10, 0, 0}}, two, false, Vec3(0, -1, 0), {0, 5});
    EXPECT_EQ(capped.size(), 6u + 2 * 6 * 3);  // the segment, and two caps of six triangles
    EXPECT_TRUE(has(capped, [](const Vec3& p) { return std::abs(p.x + 1) < 1e-4f && std::abs(p.z) < 1e-4f; }));
    EXPECT_TRUE(has(capped, [](const Vec3& p) { return std::abs(p.x - 11) < 1e-4f && std::abs(p.z) < 1e-4f; }));
    EXPECT_FALSE(has(capped, [](const Vec3& p) { return p.x < -1.001f || p.x > 11.001f || std::abs(p.z) > 1.001f; }));

    // East, then north: the joint's fan rounds the outside corner, south-east of the turn.
    const auto bend = buildRibbon({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, two, false, Vec3(0, -1, 0), {3, 0});
    const Vec3 corner(10, 0, 0);
    EXPECT_TRUE(has(bend, [&](const Vec3& p) { return std::abs(glm::length(p - corner) - 1) < 1e-3f && p.x > 10.5f && p.z < -0.5f; }));
    EXPECT_FALSE(has(bend, [&](const Vec3& p) { return glm::length(p - corner) > 1.001f && p.x > 10.001f && p.z < -0.001f; }));
}

TEST(LineRibbonTest, PointsThatGiveNoDirectionDrawNothingAndRepeatsAreDropped) {
    const auto one = [](float) { return 1.0f; };
    EXPECT_TRUE(buildRibbon({}, one, true, Vec3(0, 5, 0)).empty());
    EXPECT_TRUE(buildRibbon({{1, 2, 3}}, one, true, Vec3(0, 5, 0)).empty());
    EXPECT_TRUE(buildRibbon({{1, 2, 3}, {1, 2, 3}}, one, true, Vec3(0, 5, 0)).empty());
    EXPECT_EQ(buildRibbon({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}}, one, false, Vec3(0, 1, 0)).size(), 6u);
}

}  // namespace
