// The town's red-light barriers: the traffic's sensors meet them, the player's vehicles go
// through them, and a junction's fine zone closes its window for the player's car only.
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"
#include "traffic/AIVehicle.h"
#include "traffic/TrafficLights.h"
#include "traffic/Vehicles.h"

namespace {

class TownRedLightTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        frames(1);
    }
    int barrierLayer() { return object("Junctions/Junction0/Signal0/Barrier").layer(); }
};

TEST_F(TownRedLightTest, BarriersHoldTheTrafficsSensorsAndNoneOfThePlayersVehicles) {
    const PhysicsWorld& world = *PhysicsWorld::of(*engine);
    const int barrier = barrierLayer();
    for (int j = 0; j < 3; ++j)
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(object("Junctions/Junction" + std::to_string(j) + "/Signal" + std::to_string(s) + "/Barrier").layer(), barrier);
    for (const char* path : {"Player", "Moto", "Walking/Person", "GasTruck/Truck"})
        EXPECT_FALSE(world.layersCollide(object(path).layer(), barrier)) << path;
    for (const char* table : {"Traffic/Slow", "Traffic/Fast"}) {
        const AIVehicle* car = component<Vehicles>(table).vehiclePrefab.get()->getComponent<AIVehicle>();
        ASSERT_NE(car, nullptr) << table;
        EXPECT_NE(uint32_t(car->ObjstacleLayer) & layerBit(barrier), 0u) << table << ": its sensors must see the barriers";
    }
}

// The fine zone reacts to the "Player" tag only: the motorbike (tagged "Moto") leaves the
// window open, the player's car closes it.
TEST_F(TownRedLightTest, TheFineWindowClosesForThePlayersCarNotForTheMotorbike) {
    const TrafficLights& junction = component<TrafficLights>("Junctions/Junction0");
    frames(3 * 60);
    ASSERT_TRUE(junction.canPay) << "the window opens two seconds into the phase";
    object("Moto").setPosition({-100, 0.4f, 2});
    frames(3);
    EXPECT_TRUE(junction.canPay);
    object("Player").setPosition({-100, 0, -2});
    frames(3);
    EXPECT_FALSE(junction.canPay);
    EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
