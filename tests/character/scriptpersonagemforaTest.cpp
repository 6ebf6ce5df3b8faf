// The put-back zone: which tag moves what.
#include "character/scriptpersonagemfora.h"

#include "CharacterScene.h"

namespace {

class scriptpersonagemforaTest : public CharacterScene {
protected:
    void SetUp() override {
        loadCharacterScene();
        frames(1);
    }
    Vec3 zone() { return object("ResetZone").position(); }
    // A car keeps its velocity through the move, so a step later it has moved by a few
    // millimetres on its suspension; the walking character stays exactly where it is put.
    static void expectPlacedAt(const SceneObject& o, const SceneObject& spot, float within = 1e-4f) {
        EXPECT_LT(math::distance(o.position(), spot.position()), within);
        EXPECT_LT(math::angle(o.rotation(), spot.rotation()), 0.5f);
    }
};

TEST_F(scriptpersonagemforaTest, ThePersonIsPutBackAtItsSpot) {
    object("Walking/Person").setPosition(zone() + Vec3(0, -2, 0));
    frames(2);
    expectPlacedAt(object("Walking/Person"), object("PersonSpot"));
}

TEST_F(scriptpersonagemforaTest, EitherVehicleEnteringPutsTheCarBack) {
    for (const char* vehicle : {"Car", "Motorbike"}) {
        SCOPED_TRACE(vehicle);
        object("Car").setPosition({-6, 0.7f, 0});
        const Vec3 bike = zone() + Vec3(0, -1.5f, 0);
        object(vehicle).setPosition(bike);
        frames(2);
        expectPlacedAt(object("Car"), object("CarSpot"), 0.01f);
        if (std::string(vehicle) == "Motorbike") {
            EXPECT_LT(math::distance(object("Motorbike").position(), bike), 0.5f) << "a \"Moto\" moves the car, not itself";
        }
        object(vehicle).setPosition({50, 0.7f, 0});
        frames(2);
    }
}

TEST_F(scriptpersonagemforaTest, OtherTagsMoveNothing) {
    object("Motorbike").setTag("AI");
    const Vec3 car = object("Car").position();
    object("Motorbike").setPosition(zone() + Vec3(0, -1.5f, 0));
    frames(2);
    EXPECT_LT(math::distance(object("Car").position(), car), 1e-3f) << "the car only settles on its suspension";
}

}  // namespace
