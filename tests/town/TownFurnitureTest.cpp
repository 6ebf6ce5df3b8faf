// The town's street furniture is solid: every lamp, tree trunk and signal head has a collider, the
// player's car driven at a lamp stops against it and is dented, and five minutes of traffic never
// touch one (each traffic car's box kept clear of every piece's box, measured every tenth of a
// second).
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"
#include "traffic/AIVehicle.h"
#include "workshop/Amassados.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A traffic car's box (the templates' BoxCollider): 2 m wide, 1.5 m tall, 4 m long.
constexpr float CarHalfWidth = 1.0f, CarHalfLength = 2.0f, CarHeight = 1.5f;

struct Piece {
    std::string path;
    Bounds box;
};

class TownFurnitureTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        frames(1);
        const auto collect = [&](const SceneObject& root) {
            for (const BoxCollider* c : root.getComponentsInChildren<BoxCollider>())
                if (!c->isTrigger) pieces.push_back({c->object().path(), c->worldBounds()});
        };
        collect(object("Streetside"));
        for (int j = 0; j < 3; ++j)
            for (int s = 0; s < 2; ++s) collect(object("Junctions/Junction" + std::to_string(j) + "/Signal" + std::to_string(s) + "/Head"));
    }

    // How far the piece's box is from the car's box seen from above (0 when they overlap), or
    // a large number when one is wholly above the other.
    static float gap(const SceneObject& car, const Bounds& piece) {
        const float bottom = car.position().y, top = bottom + CarHeight;
        if (piece.min.y > top || piece.max.y < bottom) return 1e9f;
        // The piece's footprint as a circle round its centre, in the car's own frame.
        const Vec3 c = piece.centre();
        const Vec3 local = glm::inverse(car.rotation()) * (c - car.position());
        const float r = std::hypot(piece.extents().x, piece.extents().z);
        const float dx = std::max(std::abs(local.x) - CarHalfWidth, 0.0f), dz = std::max(std::abs(local.z) - CarHalfLength, 0.0f);
        return std::max(std::hypot(dx, dz) - r, 0.0f);
    }

    std::vector<Piece> pieces;
};

TEST_F(TownFurnitureTest, LampsTreesAndSignalHeadsAreSolid) {
    size_t lamps = 0, trunks = 0, heads = 0;
    for (const Piece& p : pieces) {
        lamps += p.path.find("/Lamp") != std::string::npos;
        trunks += p.path.find("/Trunk") != std::string::npos;
        heads += p.path.find("/Head") != std::string::npos;
    }
    EXPECT_GT(lamps, 100u);
    EXPECT_GT(trunks, 100u);
    EXPECT_EQ(heads, 6u) << "two signals at each of the three junctions";
    // A ray along the pavement meets the first lamp's pole: the player's car would too.
    const SceneObject& lamp = *object("Streetside").children().front().get();
    const Vec3 at = lamp.position() + Vec3(0, 1, 0);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(*engine, at - Vec3(3, 0, 0), Vec3(1, 0, 0), 6, &hit));
    EXPECT_EQ(&hit.collider->object(), &lamp);
}

TEST_F(TownFurnitureTest, ThePlayersCarDrivenAtALampStopsAgainstItAndIsDented) {
    object("Walking/Person").setPosition(object("Player/GetInZone").transformPoint({-1.8f, 0, 0.3f}));
    frames(3);
    ASSERT_TRUE(component<Button>("Player/GetInZone/GetIn/GetIn").click());
    frames(3);
    // A lamp set in the car's way, 30 m ahead on the avenue.
    SceneObject& lamp = *object("Streetside").children().front().get();
    const Vec3 start = object("Player").position();
    lamp.setPosition(start + Vec3(30, -start.y, 0));
    Amassados& dents = component<Amassados>("Player");
    ASSERT_EQ(dents.batidas, 0);
    component<VehicleController>("Player").setInput(1, 0);
    for (int f = 0; f < 60 * 8 && dents.batidas == 0; ++f) frames(1);
    EXPECT_GT(dents.batidas, 0) << "the pole was felt";
    EXPECT_GT(dents.dano, 0.0f);
    frames(60);
    EXPECT_LT(object("Player").position().x, lamp.position().x) << "the car did not drive through the pole";
}

TEST_F(TownFurnitureTest, FiveMinutesOfTrafficNeverTouchAnyOfIt) {
    ASSERT_FALSE(pieces.empty());
    float closest = 1e9f;
    std::string where;
    size_t looks = 0;
    for (int tenth = 0; tenth < 10 * 300; ++tenth) {
        frames(6);
        for (const AIVehicle* v : engine->findComponents<AIVehicle>()) {
            const SceneObject& car = v->object();
            ++looks;
            for (const Piece& p : pieces) {
                // Only what stands within a car's length of it.
                if (std::abs(p.box.centre().x - car.position().x) > 6 || std::abs(p.box.centre().z - car.position().z) > 6) continue;
                if (const float g = gap(car, p.box); g < closest) {
                    closest = g;
                    where = car.path() + " by " + p.path + " after " + std::to_string((tenth + 1) / 10.0f) + " s";
                }
            }
        }
    }
    EXPECT_GT(looks, 3000u) << "traffic drove";
    EXPECT_GT(closest, 0.0f) << "touched: " << where;
    std::printf("closest approach of the traffic to the furniture: %.2f m (%s)\n", closest, where.c_str());
}

}  // namespace
