// Which of the player's vehicles is in use: the walker whenever it is shown, else a vehicle whose
// driver figure is shown, else one that takes input; the last one when none is.
#include "platform/vehicle/VehicleInUse.h"

#include "support/EngineFixture.h"

namespace {

const std::string Scene = R"({"objects": [
    {"id": "car", "name": "Car", "children": [{"id": "driver", "name": "Driver", "active": false}],
     "components": [{"kind": "Rigidbody", "isKinematic": true}, {"kind": "VehicleController", "driver": "driver"}]},
    {"id": "moto", "name": "Moto", "components": [{"kind": "Rigidbody", "isKinematic": true},
                                                  {"kind": "VehicleController", "motorbike": true, "inputEnabled": false}]},
    {"id": "walking", "name": "Walking", "children": [
        {"id": "walker", "name": "Walker", "components": [{"kind": "Rigidbody", "isKinematic": true}, {"kind": "WalkingController"}]}]}]})";

class VehicleInUseTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("ways", Scene);
        frames(1);
        inUse.collect(*engine);
    }
    VehicleInUse inUse;
};

TEST_F(VehicleInUseTest, TheWalkerFirstThenASeatedDriverThenWhatTakesInputElseTheLastOne) {
    // (walker shown, car's driver shown, motorbike's input on, what is in use now, what is followed)
    const struct {
        bool walking, driver, motoInput;
        const char* now;
        const char* followed;
    } steps[] = {
        {true, false, false, "Walking/Walker", "Walking/Walker"},
        {true, false, true, "Walking/Walker", "Walking/Walker"},  // a motorbike left running drives nobody
        {false, true, false, "Car", "Car"},
        {false, false, true, "Moto", "Moto"},
        {false, false, false, nullptr, "Moto"},  // sat on the motorbike, engine off
        {false, true, true, "Car", "Car"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.followed) + (s.now ? "" : " (kept)"));
        object("Walking").setActive(s.walking);
        object("Car/Driver").setActive(s.driver);
        component<VehicleController>("Moto").inputEnabled = s.motoInput;
        EXPECT_EQ(inUse.now(), s.now ? &object(s.now) : nullptr);
        EXPECT_EQ(inUse.follow(nullptr), &object(s.followed));
    }
}

TEST_F(VehicleInUseTest, BeforeAnythingWasInUseTheFallbackStands) {
    object("Walking").setActive(false);
    SceneObject& fallback = object("Car");
    EXPECT_EQ(inUse.follow(&fallback), &fallback);
    EXPECT_EQ(inUse.follow(nullptr), nullptr);
}

}  // namespace
