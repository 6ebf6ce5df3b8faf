// Getting off and on the motorbike: the get-off button's speed limit, and the two states.
#include "character/Descerdamoto.h"

#include "CharacterScene.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <limits>

namespace {

// Takes the motorbike of the character scene through riding and walking by calling entrarmoto and
// sairmoto, and reads the outcome from which objects are active, where they stand and the
// controller's inputEnabled flag. The get-off button is tested apart, by giving the body a
// velocity and looking at the button one frame later. SetUp loads the scene and runs one frame
// before a test touches it.
class DescerdamotoTest : public CharacterScene {
protected:
    void SetUp() override {
        loadCharacterScene();
        frames(1);
    }
    Descerdamoto& descer() { return component<Descerdamoto>("Motorbike"); }
};

TEST_F(DescerdamotoTest, TheGetOffButtonShowsAtTwoAndBelowAndHidesAboveOrForNotANumber) {
    // The limit is tried from both sides: 2.0 shows the button and the next float above it does
    // not. Not a number fails every ordered comparison, so a check that hid the button above 2
    // would leave it showing.
    const struct {
        float speed;
        bool shown;
    } cases[] = {{0, true},    {1.9f, true},
                 {2.0f, true}, {std::nextafter(2.0f, 3.0f), false},
                 {30, false},  {std::numeric_limits<float>::quiet_NaN(), false}};
    // Nothing simulates a kinematic body, so it keeps the velocity the case gives it.
    component<VehicleController>("Motorbike").setEnabled(false);
    auto& body = component<Rigidbody>("Motorbike");
    body.isKinematic = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // Puts the button in the opposite state first, so a frame that left it alone fails the
        // case.
        object("MotoUI/GetOff").setActive(!c.shown);
        // The cases are in km/h and the velocity in m/s: 30 becomes about 8.33 along z.
        body.setVelocity({0, 0, c.speed / 3.6f});
        frames(1);
        EXPECT_EQ(activeSelf("MotoUI/GetOff"), c.shown) << "at a reported " << descer().velocimetro->speed() << " km/h";
    }
}

TEST_F(DescerdamotoTest, GettingOffPutsTheCharacterAtTheSpotAndGettingOnSwitchesBack) {
    const auto walking = [&](bool w) {
        EXPECT_EQ(activeSelf("Walking"), w);
        EXPECT_EQ(activeSelf("Motorbike/Rider"), !w);
        EXPECT_EQ(activeSelf("Motorbike/Stand"), w);
        EXPECT_EQ(activeSelf("Motorbike/Camera"), !w);
        EXPECT_EQ(activeSelf("MotoUI"), !w);
    };
    descer().entrarmoto();
    walking(false);
    const Vec3 before = object("Walking/Person").position();
    descer().entrarmoto();
    walking(false);
    EXPECT_EQ(object("Walking/Person").position(), before) << "getting on does not move the character";

    // Moved and turned by 45 degrees, so the spot, a child of the bike, is somewhere new in both
    // position and rotation.
    object("Motorbike").setPosition({20, 0.5f, 30});
    object("Motorbike").setEulerAngles({0, 45, 0});
    descer().sairmoto();
    walking(true);
    const SceneObject& spot = object("Motorbike/GetOffSpot");
    const SceneObject& person = object("Walking/Person");
    EXPECT_EQ(person.position(), spot.position());
    EXPECT_LT(math::angle(person.rotation(), spot.rotation()), 1e-3f);
    descer().sairmoto();
    walking(true);
}

TEST_F(DescerdamotoTest, NobodyRidesAMotorbikeLeftStandingAndARunningEngineDrivesOnOnceBackOn) {
    auto& moto = component<VehicleController>("Motorbike");
    for (const bool engineOn : {true, false}) {
        SCOPED_TRACE(engineOn ? "engine running" : "engine off");
        descer().entrarmoto();
        moto.inputEnabled = engineOn;
        descer().sairmoto();
        EXPECT_FALSE(moto.inputEnabled) << "getting off takes the rider's input from the bike";
        // A second get-off finds the flag already false. If it stored that as the rider's setting,
        // the running engine would be forgotten and the check after getting back on would fail for
        // engineOn true.
        descer().sairmoto();
        descer().entrarmoto();
        EXPECT_EQ(moto.inputEnabled, engineOn) << "getting on gives back what the rider left";
    }

    // Held arrow keys after getting off with the engine running leave the bike where it stands.
    descer().entrarmoto();
    moto.inputEnabled = true;
    descer().sairmoto();
    const Vec3 parked = object("Motorbike").position();
    // The key stays held until the end of the test, so the same press is ignored on foot and
    // drives the bike once the rider is back.
    engine->input().setHeld("up", true);
    frames(120);
    EXPECT_LT(moto.speed(), 0.5f);
    EXPECT_LT(math::distance(object("Motorbike").position(), parked), 0.2f);
    descer().entrarmoto();
    frames(60);
    EXPECT_GT(moto.speed(), 5) << "back on, the running engine drives at once";
    engine->input().setHeld("up", false);
}

}  // namespace
