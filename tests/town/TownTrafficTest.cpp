// The town's traffic with the player in it: ten minutes of traffic keep every car's centre on
// a road surface, a car coming up behind the player's parked car stops short of it (or breaks
// down on touching it) and never drives into it, and an hour of traffic never locks (no car
// stands more than a minute without a red light or something other than traffic ahead of it)
// and seldom has two cars touch.
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"
#include "traffic/AIVehicle.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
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

// Why a stopped car stands: what its sensor rays meet, and for another car standing, why that
// one stands in turn. A red light's barrier or anything but traffic is a cause; a ring of cars
// each waiting for the next is none.
enum class Cause { None, RedLight, Obstacle, Moving };

Cause causeOf(Engine& engine, const AIVehicle* car, int barrierLayer, std::set<const AIVehicle*>& asked) {
    if (car->isBroken()) return Cause::Obstacle;
    if (car->currentVelocity() > 0 || car->targetVelocity() > 0) return Cause::Moving;
    if (!asked.insert(car).second) return Cause::None;
    const SceneObject& o = car->object();
    const SceneObject* sensor = car->sensorStartPosition.get();
    const Vec3 origin = sensor ? sensor->position() : o.position();
    for (float degrees : {0.0f, 22.0f, -22.0f}) {
        const Vec3 dir = glm::angleAxis(glm::radians(degrees), o.up()) * o.forward();
        RaycastHit hit;
        if (!physics::raycast(engine, origin, dir, car->sensorLength(), &hit, LayerMask(uint32_t(car->ObjstacleLayer)))) continue;
        const SceneObject& met = hit.collider->object();
        if (met.layer() == barrierLayer) return Cause::RedLight;
        const AIVehicle* other = met.getComponentInParent<AIVehicle>();
        if (!other) return Cause::Obstacle;
        const Cause behind = causeOf(engine, other, barrierLayer, asked);
        return behind == Cause::Moving ? Cause::Moving : behind;
    }
    return Cause::Moving;
}

TEST_F(TownTrafficTest, AnHourOfTrafficNeverLocksAndTwoCarsSeldomTouch) {
    const int barrier = object("Junctions/Junction0/Signal0/Barrier").layer();
    constexpr int FramesPerLook = 30;
    const float look = float(FramesPerLook) * frameTime;
    std::map<const AIVehicle*, float> waiting;
    std::map<const AIVehicle*, bool> wasBroken;
    float longest = 0;
    std::string longestWhere;
    double carLooks = 0, stuckLooks = 0;
    int contacts = 0, breakdowns = 0;
    double atRed = 0, behindObstacle = 0;
    for (int n = 0; n < 3600 * 60 / FramesPerLook; ++n) {
        frames(FramesPerLook);
        const std::vector<AIVehicle*> cars = engine->findComponents<AIVehicle>();
        std::map<const AIVehicle*, float> still;
        for (const AIVehicle* car : cars) {
            // A car that broke down since the last look with another car beside it touched it.
            if (car->isBroken() && !wasBroken[car]) ++breakdowns;
            if (car->isBroken() && !wasBroken[car])
                for (const AIVehicle* other : cars)
                    if (other != car && glm::distance(other->object().position(), car->object().position()) < 5.0f) {
                        ++contacts;
                        break;
                    }
            std::set<const AIVehicle*> asked;
            ++carLooks;
            const Cause cause = causeOf(*engine, car, barrier, asked);
            atRed += cause == Cause::RedLight ? 1 : 0;
            behindObstacle += cause == Cause::Obstacle ? 1 : 0;
            if (cause != Cause::None) continue;
            ++stuckLooks;
            const float w = (waiting.count(car) ? waiting[car] : 0) + look;
            still[car] = w;
            if (w > longest) {
                longest = w;
                const Vec3 p = car->object().position();
                longestWhere = "at " + std::to_string(p.x) + ", " + std::to_string(p.z) + " after " + std::to_string(n * look) + " s";
            }
        }
        waiting = std::move(still);
        std::map<const AIVehicle*, bool> broken;
        for (const AIVehicle* car : cars) broken[car] = car->isBroken();
        wasBroken = std::move(broken);
    }
    std::printf(
        "an hour of traffic: %.0f looks at a car; stopped at a red light %.1f%%, behind an obstacle %.1f%%, without a cause %.2f%% "
        "(longest %.1f s %s); %d breakdowns, %d of them two cars touching\n",
        carLooks, 100 * atRed / std::max(carLooks, 1.0), 100 * behindObstacle / std::max(carLooks, 1.0),
        100 * stuckLooks / std::max(carLooks, 1.0), longest, longestWhere.c_str(), breakdowns, contacts);
    EXPECT_GT(carLooks, 3600.0);
    EXPECT_LE(longest, 60.0f) << longestWhere;
    EXPECT_LT(contacts, 6) << "fewer than one in ten minutes";
}

}  // namespace
