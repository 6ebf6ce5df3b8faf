// The town's traffic with the player in it: ten minutes of traffic keep every car's centre on
// a road surface, and a car coming up behind the player's parked car stops short of it (or
// breaks down on touching it) and never drives into it.
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/MeshCollider.h"
#include "support/EngineFixture.h"
#include "traffic/AIVehicle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Rect {
    float x0, z0, x1, z1;
    bool holds(const Vec3& p, float margin = 0) const {
        return p.x >= x0 - margin && p.x <= x1 + margin && p.z >= z0 - margin && p.z <= z1 + margin;
    }
};

class TownTrafficTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        frames(1);
        for (const SceneObject* r : engine->findObjectsWithTag("Pista"))
            if (const MeshCollider* m = r->getComponent<MeshCollider>()) {
                Rect box{1e9f, 1e9f, -1e9f, -1e9f};
                for (const Vec3& v : m->vertices) {
                    const Vec3 w = r->transformPoint(v);
                    box = {std::min(box.x0, w.x), std::min(box.z0, w.z), std::max(box.x1, w.x), std::max(box.z1, w.z)};
                }
                roads.push_back(box);
            }
    }

    // How far the point is from the nearest road surface (0 on a road).
    float offRoad(const Vec3& p) const {
        float best = 1e9f;
        for (const Rect& r : roads) {
            const float dx = std::max({r.x0 - p.x, 0.0f, p.x - r.x1}), dz = std::max({r.z0 - p.z, 0.0f, p.z - r.z1});
            best = std::min(best, std::sqrt(dx * dx + dz * dz));
        }
        return best;
    }

    std::vector<Rect> roads;
};

TEST_F(TownTrafficTest, TenMinutesOfTrafficKeepEveryCarsCentreOnARoad) {
    ASSERT_EQ(roads.size(), 11u);
    float worst = 0;
    std::string where;
    size_t seen = 0;
    for (int second = 0; second < 600; ++second) {
        frames(60);
        for (const AIVehicle* v : engine->findComponents<AIVehicle>()) {
            ++seen;
            const Vec3 p = v->object().position();
            if (const float off = offRoad(p); off > worst) {
                worst = off;
                where = v->object().path() + " at " + std::to_string(p.x) + ", " + std::to_string(p.z) + " after " +
                        std::to_string(second + 1) + " s";
            }
        }
    }
    EXPECT_GT(seen, 600u);
    EXPECT_EQ(worst, 0.0f) << "off the road by " << worst << " m: " << where;
}

// The car stands in the south street's lane, on the traffic loop eastbound from the spawn point
// at x = 0; the traffic behind it must not drive into it.
TEST_F(TownTrafficTest, ACarComingUpBehindTheParkedCarStopsShortOrBreaksDownAndNeverOverlapsIt) {
    SceneObject& car = object("Player");
    car.setPosition({100, 0, -200});
    car.setRotation(math::euler(0, 90, 0));
    frames(3);
    const Vec3 parked = car.position();
    // Half the player's car and half a traffic car, nose to tail.
    const float touching = 3.8f / 2 + 4.0f / 2;
    bool cameUp = false, held = false;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        frames(1);
        for (const AIVehicle* v : engine->findComponents<AIVehicle>()) {
            const Vec3 p = v->object().position();
            if (std::abs(p.z - parked.z) > 2 || p.x > parked.x || parked.x - p.x > 15) continue;
            cameUp = true;
            EXPECT_GE(parked.x - p.x, touching - 0.05f) << v->object().path() << " drove into the car after " << frame << " frames";
            held = held || v->isBroken() || v->currentVelocity() == 0;
        }
        EXPECT_LT(glm::distance(car.position(), parked), 0.05f) << "the parked car was pushed";
    }
    EXPECT_TRUE(cameUp) << "no traffic came up behind the car";
    EXPECT_TRUE(held) << "the traffic behind the car neither stopped nor broke down";
}

}  // namespace
