// The town's GPS graph: every waypoint on a road, every street two-way, and the route drawn on
// the map's layer, which the map camera shows alone.
#include "navigation/AtivarGPS.h"
#include "navigation/GPS.h"
#include "navigation/NomeLocal.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <string>

namespace {

// The layer the route line must be on and the map camera must draw.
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
        // The ray runs from 5 above the node to 5 below it, so a node may sit a little off the
        // surface. The first thing hit must be road, so a collider lying over the road at that
        // point fails the test as well.
        ASSERT_TRUE(physics::raycast(*engine, p + Vec3(0, 5, 0), {0, -1, 0}, 10, &hit));
        EXPECT_EQ(hit.collider->object().tag(), "Pista");
        EXPECT_FALSE(points[i].neighbours.empty());
        for (const int n : points[i].neighbours) {
            // For an edge from i to n, the list of n must contain i; otherwise a route could use
            // the street in one direction only.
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

TEST_F(TownGpsTest, EveryDestinationHasANameAndAMarkerOverItsZoneThatBlocksNothing) {
    for (const char* path : {"Zones/JobBoard", "Zones/Workshop", "Zones/MotoWorkshop", "Zones/GasDepot", "Zones/TowOffice", "Zones/Home",
                             "Zones/ClothingStore", "Zones/AppearanceShop", "Shops/Posto"}) {
        SCOPED_TRACE(path);
        SceneObject& place = object(path);
        const NomeLocal* name = place.getComponent<NomeLocal>();
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(name->nome.empty());
        SceneObject* marker = place.findChild("Marker");
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->activeInHierarchy());
        EXPECT_NE(marker->getComponent<MeshRenderer>(), nullptr);
        EXPECT_GT(marker->position().y, 2.5f) << "over a car's roof, seen from down the street";
        EXPECT_EQ(marker->getComponentInChildren<Collider>(true), nullptr);
    }
}

// The phone's freight picks before a job is taken lead to the job board, where one is taken, not
// to the hidden marker wherever the scene left it; once the job shows its marker, to the marker.
TEST_F(TownGpsTest, AFreightPickBeforeAJobLeadsToTheJobBoard) {
    SceneObject& marker = object("Markers/FreightFetch");
    ASSERT_FALSE(marker.activeInHierarchy());
    const auto routeEnd = [&]() { return object("LineRenderer").getComponent<LineRenderer>()->positions.back(); };
    for (const char* pick : {"UI/Phone/GpsPanel/FreightFetch", "UI/Phone/GpsPanel/FreightDeliver"}) {
        gps().DesligarGPS();
        object(pick).getComponent<Button>()->click();
        frames(1);
        ASSERT_TRUE(gps().guidanceOn()) << pick;
        EXPECT_EQ(routeEnd(), object("Zones/JobBoard").position()) << pick;
    }
    marker.setActive(true);
    marker.setPosition(object("Zones/TowOffice").position());
    object("UI/Phone/GpsPanel/FreightFetch").getComponent<Button>()->click();
    frames(1);
    EXPECT_EQ(routeEnd(), marker.position());
}

TEST_F(TownGpsTest, ArrivingAtAPlaceNamesIt) {
    GPS& g = gps();
    component<AtivarGPS>("GPS").LigarGPS(&object("Zones/TowOffice"));
    frames(1);
    EXPECT_EQ(object("LineRenderer").getComponent<LineRenderer>()->positions.back(), object("Zones/TowOffice").position());
    // On foot at the start, then walked (placed) into the zone, facing the street's node nearest
    // it (at -25, -100), as a walker coming that way would: the check searches again from there.
    object("Walking/Person").setPosition(object("Zones/TowOffice").position());
    object("Walking/Person").setEulerAngles({0, -48, 0});
    for (int f = 0; f < 600 && g.guidanceOn(); ++f) frames(1);
    EXPECT_FALSE(g.guidanceOn());
    EXPECT_TRUE(object("UI/Arrival").activeInHierarchy());
    EXPECT_EQ(component<TextLabel>("UI/Arrival").text, "Você chegou: Guincho");
}

}  // namespace
