// The town's people on foot: over ten minutes each sets off across the avenue only on its green
// (the avenue traffic's red), many crossings are made, and no traffic car ever touches a person;
// a person standing in the avenue's lane is seen by the traffic, which stops short of them.
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "traffic/AIVehicle.h"
#include "traffic/Pedestre.h"
#include "traffic/TrafficLight.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

// A traffic car's box (the templates' BoxCollider), and a person's (town_pedestrians.py).
constexpr float CarHalfWidth = 1.0f, CarHalfLength = 2.0f;
constexpr float PersonRadius = 0.3f;

class TownPedestriansTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        frames(1);
    }
    // How far the person is from the car's box seen from above (0 when they overlap).
    static float gap(const SceneObject& car, const Vec3& person) {
        const Vec3 local = glm::inverse(car.rotation()) * (person - car.position());
        const float dx = std::max(std::abs(local.x) - CarHalfWidth, 0.0f), dz = std::max(std::abs(local.z) - CarHalfLength, 0.0f);
        return std::max(std::hypot(dx, dz) - PersonRadius, 0.0f);
    }
    // The avenue traffic's signal at the junction a crossing at x lies just west of.
    TrafficLight& avenueSignalAt(float x) {
        const int k = x < -50 ? 0 : x < 50 ? 1 : 2;
        return component<TrafficLight>("Junctions/Junction" + std::to_string(k) + "/Signal0");
    }
};

TEST_F(TownPedestriansTest, PeopleCrossTheAvenueOnlyOnTheirGreenAndNoTrafficCarEverTouchesOne) {
    const auto people = engine->findComponents<Pedestre>();
    ASSERT_GE(people.size(), 12u);
    std::map<const Pedestre*, bool> waited;
    int setOffs = 0;
    float closest = 1e9f;
    std::string where;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        frames(1);
        for (const Pedestre* p : people) {
            const Vec3 at = p->object().position();
            if (waited[p] && !p->esperando()) {
                ++setOffs;
                EXPECT_FALSE(avenueSignalAt(at.x).isGreen()) << p->object().path() << " set off across the avenue on the cars' green at x "
                                                             << at.x << " after " << frame << " frames";
            }
            waited[p] = p->esperando();
            if (frame % 6) continue;
            for (const AIVehicle* v : engine->findComponents<AIVehicle>()) {
                const SceneObject& car = v->object();
                if (std::abs(car.position().x - at.x) > 6 || std::abs(car.position().z - at.z) > 6) continue;
                if (const float g = gap(car, at); g < closest) {
                    closest = g;
                    where = car.path() + " by " + p->object().path() + " after " + std::to_string(frame) + " frames";
                }
            }
        }
    }
    int crossed = 0;
    for (const Pedestre* p : people) crossed += p->travessiasFeitas();
    EXPECT_GE(setOffs, 25) << "people crossed the avenue";
    EXPECT_GE(crossed, 25);
    EXPECT_GT(closest, 0.0f) << "touched: " << where;
    std::printf("%d crossings; closest a traffic car came to a person: %.2f m (%s)\n", crossed, closest, where.c_str());
}

TEST_F(TownPedestriansTest, APersonStandingInTheAvenueIsSeenAndTheTrafficStopsShortOfThem) {
    SceneObject& person = object("Pedestrians/Pedestrian0");
    person.getComponent<Pedestre>()->setEnabled(false);
    const Vec3 standing{-140, 0, 0};
    person.setPosition(standing);
    person.setRotation(math::euler(0, 0, 0));
    bool cameUp = false, held = false;
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 180; ++frame) {
        frames(1);
        for (const AIVehicle* v : engine->findComponents<AIVehicle>()) {
            const Vec3 p = v->object().position();
            if (std::abs(p.z) > 2 || p.x > standing.x || standing.x - p.x > 12) continue;
            cameUp = true;
            closest = std::min(closest, gap(v->object(), standing));
            held = held || v->currentVelocity() == 0;
        }
    }
    EXPECT_TRUE(cameUp) << "no traffic came along the avenue";
    EXPECT_TRUE(held) << "the traffic drove on at the person";
    EXPECT_GT(closest, 0.5f) << "stopped short";
}

}  // namespace
