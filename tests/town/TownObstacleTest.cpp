// What the town's traffic sees standing on its road: a traffic car driving up to a parked or
// slow motorbike, a walking person, the player's car or its trailer, on the avenue, on the
// loop, through a corner and into a junction from both its approaches, on its path or half a
// car to either side, stops short of it and never touches it; and a motorbike parked on the
// avenue for four minutes of the town's own traffic is never hit.
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "traffic/AIController.h"
#include "traffic/AIVehicle.h"
#include "traffic/Vehicles.h"

#include <cmath>
#include <map>
#include <string>

namespace {

enum class Obstacle { ParkedMoto, SlowMoto, Person, PlayersCar, Trailer };

const char* name(Obstacle o) {
    switch (o) {
        case Obstacle::ParkedMoto:
            return "parked motorbike";
        case Obstacle::SlowMoto:
            return "slow motorbike";
        case Obstacle::Person:
            return "person";
        case Obstacle::PlayersCar:
            return "player's car";
        case Obstacle::Trailer:
            return "trailer";
    }
    return "?";
}

// Where a traffic car meets the obstacle: the car starts at `from` heading for the waypoint at
// `first`; the obstacle stands on the path the car drives, `ahead` metres along it, turned the
// way the car drives there.
struct Place {
    const char* name;
    float fromX, fromZ, firstX, firstZ, ahead;
};

const Place Places[] = {
    {"the avenue", -95, 0, -80, 0, 35},
    {"the loop's south street", 25, -200, 40, -200, 35},
    {"the loop's south-east corner", 170, -200, 180, -200, 40},
    {"the east junction from the avenue", 165, 0, 180, 0, 47},
    {"the east junction from the loop", 200, -35, 200, -20, 47},
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

class TownObstacleTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        // Only the cars a test places drive.
        auto& traffic = component<AIController>("Traffic");
        traffic.canInstantiate = false;
        traffic.maxVehicles = 0;
        frames(1);
    }

    SceneObject* waypointAt(float x, float z) {
        for (const ObjectRef& r : object("Waypoints").children())
            if (SceneObject* w = r.get(); w && std::abs(w->position().x - x) < 0.1f && std::abs(w->position().z - z) < 0.1f) return w;
        return nullptr;
    }

    AIVehicle* placeCar(const char* table, const Place& p) {
        const SceneObject* prefab = component<Vehicles>(std::string("Traffic/") + table).vehiclePrefab.get();
        const Vec3 from(p.fromX, 0, p.fromZ), first(p.firstX, 0, p.firstZ);
        const Vec3 ahead = glm::normalize(first - from);
        SceneObject* car = engine->instantiate(*prefab, from, math::euler(0, std::atan2(ahead.x, ahead.z) * 180 / float(M_PI), 0));
        auto* ai = car->getComponent<AIVehicle>();
        ai->distanceToDestroy = 10000;
        ai->LookAt = waypointAt(p.firstX, p.firstZ)->ref();
        return ai;
    }

    // Where a car of the table is once it has driven `ahead` metres from the place's start
    // with nothing in its way.
    Pose pathPoint(const char* table, const Place& p) {
        AIVehicle* ai = placeCar(table, p);
        Vec3 last = ai->object().position();
        float driven = 0;
        for (int frame = 0; frame < 60 * 30 && driven < p.ahead; ++frame) {
            frames(1);
            driven += glm::distance(ai->object().position(), last);
            last = ai->object().position();
        }
        const Pose at{Vec3(last.x, 0, last.z), ai->object().rotation()};
        engine->destroy(ai->object().ref());
        frames(1);
        return at;
    }

    // The active model of the player's car.
    SceneObject* shownCar() {
        for (const ObjectRef& r : object("Player/Cars").children())
            if (SceneObject* c = r.get(); c && c->activeInHierarchy()) return c;
        return nullptr;
    }

    // Puts the obstacle at the point; returns the object whose place is the obstacle's.
    SceneObject& place(Obstacle o, const Vec3& at, const Quat& turn) {
        switch (o) {
            case Obstacle::ParkedMoto:
            case Obstacle::SlowMoto: {
                SceneObject& moto = object("Moto");
                moto.setPosition(at + Vec3(0, 0.5f, 0));
                moto.setRotation(turn);
                return moto;
            }
            case Obstacle::Person: {
                SceneObject& person = object("Walking/Person");
                person.setPosition(at);
                person.setRotation(turn);
                return person;
            }
            case Obstacle::PlayersCar:
            case Obstacle::Trailer:
                break;
        }
        SceneObject& car = object("Player");
        SceneObject* shown = shownCar();
        SceneObject* trailer = nullptr;
        for (const ObjectRef& r : shown->children())
            if (r.get() && r.get()->name() == "Trailer") trailer = r.get();
        if (o == Obstacle::PlayersCar) {
            car.setPosition(at);
            car.setRotation(turn);
            return car;
        }
        // The car stands ahead of its trailer, the trailer on the point.
        trailer->setActive(true);
        car.setPosition(at - turn * trailer->localPosition());
        car.setRotation(turn);
        return *trailer;
    }
};

// Half the width and half the length of each obstacle's collider, seen from above.
Vec3 halfSize(Obstacle o) {
    switch (o) {
        case Obstacle::ParkedMoto:
        case Obstacle::SlowMoto:
            return {0.25f, 0, 0.9f};
        case Obstacle::Person:
            return {0.3f, 0, 0.3f};
        case Obstacle::PlayersCar:
            return {0.825f, 0, 1.9f};
        case Obstacle::Trailer:
            return {0.9f, 0, 1.2f};
    }
    return {};
}

// Whether two boxes seen from above (centre, half size, turn about the vertical) overlap.
bool overlap(const Vec3& ca, const Vec3& ha, const Quat& ta, const Vec3& cb, const Vec3& hb, const Quat& tb) {
    const Vec3 axes[] = {ta * Vec3(1, 0, 0), ta * Vec3(0, 0, 1), tb * Vec3(1, 0, 0), tb * Vec3(0, 0, 1)};
    const auto reach = [](const Vec3& h, const Quat& t, const Vec3& axis) {
        return h.x * std::abs(glm::dot(t * Vec3(1, 0, 0), axis)) + h.z * std::abs(glm::dot(t * Vec3(0, 0, 1), axis));
    };
    const Vec3 d = Vec3(cb.x - ca.x, 0, cb.z - ca.z);
    for (const Vec3& axis : axes)
        if (std::abs(glm::dot(d, axis)) > reach(ha, ta, axis) + reach(hb, tb, axis)) return false;
    return true;
}

// The obstacle stands on the car's line, or off it to either side by as much as keeps the
// line through it: the straight-ahead ray meets it at its own height.
TEST_F(TownObstacleTest, TrafficStopsShortOfWhatStandsOnItsRoadAndNeverTouchesIt) {
    const Vec3 carHalf(1, 0, 2);
    for (const Place& p : Places)
        for (Obstacle o : {Obstacle::ParkedMoto, Obstacle::SlowMoto, Obstacle::Person, Obstacle::PlayersCar, Obstacle::Trailer})
            for (float side : {-1.0f, 0.0f, 1.0f})
                for (const char* table : {"Slow", "Fast"}) {
                    const float offset = side * (halfSize(o).x - 0.05f);
                    const std::string label = std::string(table) + " car, " + name(o) + " on " + p.name + ", " + std::to_string(offset) +
                                              " m to the right of the line";
                    SCOPED_TRACE(label);
                    SetUp();
                    const Pose at = pathPoint(table, p);
                    const Vec3 right = at.rotation * Vec3(1, 0, 0), along = at.rotation * Vec3(0, 0, 1);
                    SceneObject& thing = place(o, at.position + right * offset, at.rotation);
                    AIVehicle* ai = placeCar(table, p);
                    frames(1);
                    bool touched = false;
                    float closest = 1e9f;
                    for (int frame = 0; frame < 60 * 25 && !touched; ++frame) {
                        if (o == Obstacle::SlowMoto) thing.setPosition(thing.position() + along * (2.0f / 60));
                        frames(1);
                        const SceneObject& car = ai->object();
                        touched = ai->isBroken() ||
                                  overlap(car.position(), carHalf, car.rotation(), thing.position(), halfSize(o), thing.rotation());
                        closest = std::min(closest, glm::distance(car.position(), thing.position()));
                    }
                    EXPECT_FALSE(touched) << "the car ran into it";
                    EXPECT_LT(closest, 8.0f) << "the car never came up to it";
                    if (o != Obstacle::SlowMoto) {
                        EXPECT_EQ(ai->currentVelocity(), 0) << "the car did not stop";
                    }
                }
}

// The old failure: the bike stood on the avenue's traffic line and the cars' sensor rays went
// over it, so the traffic drove into it again and again.
TEST_F(TownObstacleTest, AMotorbikeParkedOnTheAvenueForFourMinutesIsNeverHit) {
    component<AIController>("Traffic").maxVehicles = 10;
    object("Moto").setPosition({-60, 0.5f, 0});
    object("Moto").setRotation(math::euler(0, 90, 0));
    frames(60);
    const Vec3 parked = object("Moto").position();
    int hits = 0, passed = 0;
    std::map<const AIVehicle*, bool> was;
    for (int frame = 0; frame < 60 * 240; ++frame) {
        frames(1);
        for (AIVehicle* v : engine->findComponents<AIVehicle>()) {
            const bool broken = v->isBroken();
            if (broken && !was[v] && glm::distance(v->object().position(), parked) < 6) ++hits;
            was[v] = broken;
            if (glm::distance(v->object().position(), parked) < 8) ++passed;
        }
    }
    EXPECT_EQ(hits, 0);
    EXPECT_GT(passed, 0) << "no traffic came up to the bike";
    EXPECT_LT(glm::distance(object("Moto").position(), parked), 0.2f) << "the bike was pushed";
}

}  // namespace
