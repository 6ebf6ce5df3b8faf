// Trigger zones and ray casts: entering, leaving (also by deactivation and destruction), layers.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {

// Counts what a zone reports.
class ZoneProbe : public Component {
public:
    int entered = 0, left = 0;
    std::string lastTag;
    void onZoneEnter(Collider&, const std::string& tag) override {
        ++entered;
        lastTag = tag;
    }
    void onZoneExit(Collider&, const std::string&) override { ++left; }
    static void describe(ComponentType<ZoneProbe>&) {}
};

const char* const ZoneScene = R"({"objects": [
  {"id": "zone", "name": "Zone", "components": [{"kind": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"kind": "ZoneProbe"}]},
  {"id": "car", "name": "Car", "tag": "Player", "position": [20, 0, 0],
   "components": [{"kind": "BoxCollider", "size": [2, 1, 4]}, {"kind": "Rigidbody", "isKinematic": true}]},
  {"id": "road", "name": "Road", "tag": "Pista", "position": [0, -1, 0], "components": [{"kind": "MeshCollider",
     "vertices": [[-50, 0, -50], [50, 0, -50], [50, 0, 50], [-50, 0, 50]], "triangles": [0, 1, 2, 0, 2, 3]}]}]})";

class PhysicsWorldTest : public EngineFixture {
protected:
    void SetUp() override {
        ComponentRegistry::global().add<ZoneProbe>("ZoneProbe");
        loadScene("zones", ZoneScene);
        frames(3);
    }
    ZoneProbe& probe() { return component<ZoneProbe>("Zone"); }
};

TEST_F(PhysicsWorldTest, AMovedBodyEntersAndLeavesAZoneWithItsTag) {
    EXPECT_EQ(probe().entered, 0) << "the static road in the zone has no body, so no event";
    object("Car").setPosition({1, 0, 0});
    frames(2);
    EXPECT_EQ(probe().entered, 1);
    EXPECT_EQ(probe().lastTag, "Player");
    object("Car").setPosition({20, 0, 0});
    frames(2);
    EXPECT_EQ(probe().left, 1);
}

TEST_F(PhysicsWorldTest, DeactivatingOrDestroyingTheBodyInsideCountsAsLeaving) {
    object("Car").setPosition({0, 0, 0});
    frames(2);
    ASSERT_EQ(probe().entered, 1);
    object("Car").setActive(false);
    EXPECT_EQ(probe().left, 1);
    object("Car").setActive(true);
    frames(2);
    EXPECT_EQ(probe().entered, 2);
    engine->destroy(object("Car").ref());
    frames(1);
    EXPECT_EQ(probe().left, 2);
}

TEST_F(PhysicsWorldTest, RaysHitTheRoadMeshAndHonourLayersAndTriggers) {
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(*engine, {10, 5, 10}, {0, -1, 0}, 50, &hit));
    EXPECT_NEAR(hit.distance, 6, 1e-4);
    EXPECT_EQ(hit.collider->tag(), "Pista");
    EXPECT_NEAR(hit.normal.y, 1, 1e-5);
    EXPECT_FALSE(physics::raycast(*engine, {10, 5, 10}, {0, -1, 0}, 5.5f)) << "beyond its length";
    object("Road").setLayer(IgnoreRaycastLayer);
    EXPECT_FALSE(physics::raycast(*engine, {10, 5, 10}, {0, -1, 0}, 50));
    EXPECT_TRUE(physics::raycast(*engine, {10, 5, 10}, {0, -1, 0}, 50, nullptr, AllLayers));
    EXPECT_FALSE(physics::raycast(*engine, {0, 5, 0}, {0, -1, 0}, 3)) << "the trigger zone is skipped";
    EXPECT_TRUE(physics::raycast(*engine, {0, 5, 0}, {0, -1, 0}, 3, nullptr, AllLayers, true));
}

}  // namespace
