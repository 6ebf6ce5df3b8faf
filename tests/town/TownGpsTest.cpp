// The town's GPS graph: every waypoint on a road, every street two-way, and the route drawn on
// the map's layer, which the map camera shows alone.
#include "navigation/AtivarGPS.h"
#include "navigation/GPS.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <string>

namespace {

constexpr int MapLayer = 8;

class TownGpsTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        frames(1);
    }
    GPS& gps() { return component<GPS>("GPS"); }
};

TEST_F(TownGpsTest, EveryWaypointLiesOnARoadAndEveryStreetRunsBothWays) {
    const std::vector<Point>& points = gps().points;
    ASSERT_FALSE(points.empty());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        const Vec3 p = points[i].position;
        RaycastHit hit;
        ASSERT_TRUE(physics::raycast(*engine, p + Vec3(0, 5, 0), {0, -1, 0}, 10, &hit));
        EXPECT_EQ(hit.collider->object().tag(), "Pista");
        EXPECT_FALSE(points[i].neighbours.empty());
        for (const int n : points[i].neighbours) {
            const auto& back = points[size_t(n)].neighbours;
            EXPECT_NE(std::find(back.begin(), back.end(), int(i)), back.end()) << "the edge to " << n << " is one-way";
        }
    }
}

TEST_F(TownGpsTest, TheRouteIsDrawnOnTheMapLayerThroughItsNodes) {
    component<AtivarGPS>("GPS").LigarGPS(&object("Zones/Workshop"));
    frames(1);
    const std::vector<int>& route = gps().route();
    ASSERT_GE(route.size(), 2u);
    SceneObject& line = object("LineRenderer");
    EXPECT_EQ(line.layer(), MapLayer);
    const auto& drawn = line.getComponent<LineRenderer>()->positions;
    ASSERT_EQ(drawn.size(), route.size() + 1);
    for (size_t k = 0; k < route.size(); ++k) EXPECT_EQ(drawn[k], gps().points[size_t(route[k])].position);
    EXPECT_EQ(drawn.back(), object("Zones/Workshop").position()) << "the route runs on into the zone";

    const Camera& map = component<Camera>("Map/PlayerIcon/MapCamera");
    EXPECT_TRUE(map.draws(MapLayer));
    EXPECT_FALSE(map.draws(0)) << "the map shows only its own layer";
}

}  // namespace
