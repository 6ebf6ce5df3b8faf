// The lamp grid: a cell keeps the lamps that light it most, best first, no more than its slots;
// a spot's cells lie ahead of it; lamps out of reach of a cell or of the grid are left out.
#include "platform/render/LampGrid.h"

#include <gtest/gtest.h>

namespace {

LampGrid::Lamp point(float x, float z, float range, float intensity = 1) {
    return {Vec4(x, 5, z, range), Vec4(intensity, intensity, intensity, 0), Vec4(0, 0, 1, 0)};
}

TEST(LampGridTest, ACellKeepsItsBrightestLampsBestFirstAndNoMoreThanItsSlots) {
    LampGrid grid;
    // Five lamps over the same spot, of rising strength, and one far off.
    std::vector<LampGrid::Lamp> lamps;
    for (int i = 0; i < 5; ++i) lamps.push_back(point(1, 1, 15, 0.5f + 0.5f * float(i)));
    lamps.push_back(point(120, 120, 15));
    grid.build(lamps, Vec3(0), 3);
    EXPECT_EQ(grid.slots(), 3);
    EXPECT_EQ(grid.lampsAt(1, 1), (std::vector<int>{4, 3, 2, LampGrid::None}));
    // 30 m off: beyond every lamp's reach.
    EXPECT_EQ(grid.lampsAt(40, 1), std::vector<int>(4, LampGrid::None));
    EXPECT_EQ(grid.lampsAt(120, 120)[0], 5);
    // Outside the grid (192 m each way from its centre): nothing.
    EXPECT_EQ(grid.lampsAt(400, 0), std::vector<int>(4, LampGrid::None));
    // Slots outside 1 to 4 are kept within them.
    grid.build(lamps, Vec3(0), 9);
    EXPECT_EQ(grid.slots(), LampGrid::MaxSlots);
    grid.build(lamps, Vec3(0), 0);
    EXPECT_EQ(grid.lampsAt(1, 1), (std::vector<int>{4, LampGrid::None, LampGrid::None, LampGrid::None}));
}

TEST(LampGridTest, ASpotLightsTheCellsAheadOfItNotThoseBehind) {
    LampGrid grid;
    // A headlight at the origin, 0.6 m up, looking along +Z with a 60 degree cone.
    const LampGrid::Lamp spot{Vec4(0, 0.6f, 0, 30), Vec4(2, 2, 2, 1), Vec4(0, 0, 1, std::cos(glm::radians(30.0f)))};
    grid.build({spot}, Vec3(0), 2);
    EXPECT_EQ(grid.lampsAt(0, 15)[0], 0);
    EXPECT_EQ(grid.lampsAt(0, 0.5f)[0], 0);  // its own cell
    EXPECT_EQ(grid.lampsAt(0, -15)[0], LampGrid::None);
    EXPECT_EQ(grid.lampsAt(20, 2)[0], LampGrid::None);  // far out to the side
}

TEST(LampGridTest, OnlyTheNearestLampsAreSortedInWhenThereAreMoreThanItHolds) {
    LampGrid grid;
    std::vector<LampGrid::Lamp> lamps;
    for (int i = 0; i < 400; ++i) lamps.push_back(point(float(i % 20) * 10 - 95, float(i / 20) * 10 - 95, 8));
    grid.build(lamps, Vec3(0), 4);
    EXPECT_EQ(grid.lampCount(), size_t(LampGrid::MaxLamps));
    EXPECT_NE(grid.lampsAt(5, 5)[0], LampGrid::None) << "a lamp near the centre is kept";
}

}  // namespace
