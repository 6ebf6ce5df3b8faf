// A car's dents: knocks below the threshold leave none, harder ones dent the car in use and are
// kept per car across a restart, the workshop's repair needs strictly more money than its fee,
// and a car driven into a wall dents, shows its marks and shakes the camera riding on it.
#include "workshop/Amassados.h"

#include "platform/render/CameraRig.h"
#include "platform/vehicle/VehicleController.h"
#include "workshop/WorkshopFixture.h"

#include <cmath>

namespace {

class AmassadosTest : public WorkshopFixture {
protected:
    // Looked up afresh on each call, so it still finds the right component after a restart has
    // loaded a new scene.
    Amassados& dents() { return component<Amassados>("Car"); }
    std::string label() { return component<Button>("UI/Workshop/Repair").label; }
};

TEST_F(AmassadosTest, KnocksDentTheCarInUseAndTheDentsAreKeptPerCarAcrossARestart) {
    frames(1);
    EXPECT_EQ(label(), "Sem danos");
    EXPECT_FALSE(component<Button>("UI/Workshop/Repair").enabled()) << "nothing to repair";
    dents().impacto(Amassados::ImpactFrom - 0.1f);
    EXPECT_EQ(dents().dano, 0.0f) << "below the threshold";
    EXPECT_EQ(dents().batidas, 0);
    // A knock that leaves no dent must not write to the save either.
    EXPECT_FALSE(store->hasKey("AmassadosTatu"));

    dents().impacto(12);
    const float dented = dents().dano;
    EXPECT_GT(dented, 0.3f);
    EXPECT_LT(dented, 0.5f);
    EXPECT_FLOAT_EQ(store->getFloat("AmassadosTatu"), dented);
    frames(1);
    EXPECT_EQ(label(), "Reparar (" + std::to_string(dents().preco()) + ")");
    // The price is the damage's share of 1500, rounded up: 0.5 costs 750, full damage 1500.
    EXPECT_EQ(dents().preco(), int(std::ceil(dented * 1500)));
    // Five hard knocks on top of the first would go well past 1, so this shows the damage stopping
    // there.
    for (int i = 0; i < 5; ++i) dents().impacto(40);
    EXPECT_EQ(dents().dano, 1.0f) << "dented through and through, no further";

    // Another car has its own dents; this car's come back with it.
    component<Pecascarro>("Car").Nomecarro = "Quati";
    // The change of name is noticed during a frame, so each switch of car needs one before its
    // dents are read.
    frames(1);
    EXPECT_EQ(dents().dano, 0.0f);
    component<Pecascarro>("Car").Nomecarro = "Tatu";
    frames(1);
    EXPECT_EQ(dents().dano, 1.0f);

    // The scene is built again while the store keeps its values, so the damage found afterwards
    // can only have come from the save.
    restart();
    SetUp();
    frames(1);
    EXPECT_EQ(dents().dano, 1.0f) << "kept in the save";
    EXPECT_EQ(label(), "Reparar (1500)");
}

TEST_F(AmassadosTest, TheRepairNeedsStrictlyMoreMoneyThanItsFee) {
    struct Case {
        float money;
        bool repaired;
        float left;
    };
    // Money equal to the fee is refused and left untouched; one more pays, and 751 - 750 leaves 1.
    for (const Case& c : {Case{750, false, 750}, Case{751, true, 1}}) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        restart();
        SetUp();
        // Written before the first frame, in which the car takes up its saved damage.
        store->setFloat("AmassadosTatu", 0.5f);
        frames(1);
        ASSERT_EQ(dents().preco(), 750);
        DataGame::Result = c.money;
        click("UI/Workshop/Repair");
        frames(1);
        EXPECT_EQ(DataGame::Result, c.left);
        EXPECT_EQ(active("UI/Workshop/RepairNoMoney"), !c.repaired);
        EXPECT_EQ(dents().dano, c.repaired ? 0.0f : 0.5f);
        EXPECT_EQ(store->getFloat("AmassadosTatu"), c.repaired ? 0.0f : 0.5f);
        EXPECT_EQ(label(), c.repaired ? "Sem danos" : "Reparar (750)");
        object("UI/Workshop").setActive(false);
        frames(1);
        // Asks for the notice's own flag: inside a closed panel it would be hidden anyway, but
        // with the flag still set it would show again when the panel next opened.
        EXPECT_FALSE(object("UI/Workshop/RepairNoMoney").activeSelf()) << "the notice goes with the panel";
    }
}

// A car on a road, a wall across it, three marks on the car and a camera on a spring arm.
const char* const Wall = R"({"objects": [
  {"id": "road", "name": "Road", "tag": "Pista", "position": [0, -0.5, 0], "components": [{"kind": "BoxCollider", "size": [40, 1, 200]}]},
  {"id": "wall", "name": "Wall", "position": [0, 1, 40], "components": [{"kind": "BoxCollider", "size": [20, 2, 1]}]},
  {"id": "car", "name": "Car", "tag": "Player", "layer": 9, "position": [0, 0.7, 0], "components": [
    {"kind": "Rigidbody", "mass": 1200}, {"kind": "BoxCollider", "size": [1.8, 1.2, 4.2]},
    {"kind": "VehicleController", "motorForce": 6000, "brakeForce": 11000, "topSpeed": 150},
    {"kind": "Pecascarro", "Nomecarro": "Tatu", "soms": ["s", "s", "s", "s", "s", "s"], "keysom": "SomTatu", "keyrodas": "RodasTatu"},
    {"kind": "Amassados", "pecas": "car", "marcas": ["marks"]}],
   "children": [
    {"id": "s", "name": "Som"},
    {"id": "marks", "name": "Marks", "children": [
      {"id": "m0", "name": "M0", "active": false}, {"id": "m1", "name": "M1", "active": false}, {"id": "m2", "name": "M2", "active": false}]},
    {"id": "cam", "name": "Camera", "components": [{"kind": "Camera"}, {"kind": "CameraRig", "distance": 4}]},
    {"id": "fl", "name": "FL", "position": [-0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "fr", "name": "FR", "position": [0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rl", "name": "RL", "position": [-0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rr", "name": "RR", "position": [0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]}]}]})";

// Uses the plain engine fixture, because the test loads its own scene with a road and a wall in
// place of the workshop.
class AmassadosWallTest : public EngineFixture {};

TEST_F(AmassadosWallTest, ACarDrivenIntoAWallDentsShowsItsMarksAndShakesItsCamera) {
    loadScene("wall", Wall);
    // Half a second for the car to settle on its wheels, so that its landing is not mistaken for
    // the crash.
    frames(30);
    Amassados& dents = component<Amassados>("Car");
    CameraRig& rig = component<CameraRig>("Car/Camera");
    EXPECT_EQ(dents.batidas, 0) << "settling on the road is no knock";
    component<VehicleController>("Car").setInput(1, 0);
    // Ends on the very frame of the first knock, since the shake fades and has to be read at once.
    // The car's nose starts at z = 2.1 and the wall's near face is at 39.5, a run of 37.4 m, for
    // which ten seconds is the limit.
    for (int f = 0; f < 60 * 10 && dents.batidas == 0; ++f) frames(1);
    ASSERT_GT(dents.batidas, 0) << "the wall was felt";
    EXPECT_GT(rig.shaking(), 0.2f);
    EXPECT_GT(dents.dano, 0.05f);
    EXPECT_GT(store->getFloat("AmassadosTatu"), 0.0f);
    // The marks are brought up to date in the frame after the knock.
    frames(1);
    int shown = 0;
    for (const char* m : {"Car/Marks/M0", "Car/Marks/M1", "Car/Marks/M2"}) shown += object(m).activeSelf();
    // The damage's share of the three marks, rounded up: 0.4 gives 1.2 and so two marks. The small
    // subtraction keeps a rounding error just above a whole number from adding one.
    EXPECT_EQ(shown, int(std::ceil(dents.dano * 3 - 1e-4f)));
    EXPECT_GE(shown, 1);
    frames(60);
    EXPECT_EQ(rig.shaking(), 0.0f) << "the shake dies away";
}

}  // namespace
