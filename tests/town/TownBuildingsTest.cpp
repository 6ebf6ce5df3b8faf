// The town's buildings: every block has some, and none covers a road, a place, a zone, a traffic
// waypoint or a GPS node, so every job, route and drive the town offers stays open.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

struct Kept {
    std::string what;
    Bounds area;
};

// Seen from above: the buildings stand on the ground, so only x and z matter.
bool overlapsFromAbove(const Bounds& a, const Bounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.z < b.max.z && b.min.z < a.max.z;
}

void addPoints(const SceneObject& o, std::vector<Kept>& out) {
    for (const ObjectRef& c : o.children())
        if (const SceneObject* child = c.get()) {
            out.push_back({child->name(), Bounds::around(child->position(), Vec3(0))});
            addPoints(*child, out);
        }
}

template <class C>
void addColliders(const SceneObject& o, std::vector<Kept>& out) {
    for (const C* c : o.getComponentsInChildren<C>(true)) out.push_back({c->object().name(), c->worldBounds()});
}

class TownBuildingsTest : public EngineFixture {
protected:
    void SetUp() override { loadSceneFile("cidade"); }
};

TEST_F(TownBuildingsTest, EveryBlockHasBuildingsAndNoneCoversWhatTheTownKeepsClear) {
    const std::vector<BoxCollider*> buildings = object("Buildings").getComponentsInChildren<BoxCollider>(true);
    for (const BoxCollider* b : buildings) EXPECT_FALSE(b->isTrigger) << b->object().name();
    // The town square holds the church; each of the other fifteen blocks its houses.
    ASSERT_NE(engine->findByPath("Buildings/Praca/Igreja"), nullptr);
    int blocks = 0;
    for (const ObjectRef& c : object("Buildings").children())
        if (c.get() && c->name().starts_with("Quadra")) {
            ++blocks;
            EXPECT_GE(c->children().size(), 5u) << c->name();
        }
    EXPECT_EQ(blocks, 15);

    std::vector<Kept> kept;
    addColliders<MeshCollider>(object("Roads"), kept);
    addPoints(object("Places"), kept);
    addPoints(object("Tow"), kept);
    addColliders<BoxCollider>(object("Zones"), kept);
    addColliders<BoxCollider>(object("Waypoints"), kept);
    addPoints(object("GPS"), kept);
    for (const BoxCollider* b : buildings)
        for (const Kept& k : kept) EXPECT_FALSE(overlapsFromAbove(b->worldBounds(), k.area)) << b->object().name() << " covers " << k.what;
}

}  // namespace
