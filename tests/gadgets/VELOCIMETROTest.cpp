// The speedometer needle: start angle at rest, 2 degrees per km/h in any direction of motion,
// no upper stop; a vehicle without a body is reported, not a crash.
#include "gadgets/VELOCIMETRO.h"

#include "gadgets/GadgetsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Text3D.h"
#include "platform/ui/TextLabel.h"

namespace {

class VELOCIMETROTest : public GadgetsFixture {};

TEST_F(VELOCIMETROTest, TheNeedleTurnsTwoDegreesPerKilometrePerHourInAnyDirection) {
    loadGadgets();
    frames(1);
    const Quat start = math::euler(0, 0, 30);
    EXPECT_LT(math::angle(object("Car/Dashboard/Needle").localRotation(), start), 1e-3) << "at rest";
    struct Case {
        Vec3 velocity;
        float kmh;
    };
    const Case cases[] = {
        {{0, 0, 50 / 3.6f}, 50},    // 100 degrees further
        {{-50 / 3.6f, 0, 0}, 50},   // sideways counts the same
        {{0, 0, -10 / 3.6f}, 10},   // reversing turns it forward too
        {{0, -20 / 3.6f, 0}, 20},   // and falling
        {{0, 0, 135 / 3.6f}, 135},  // 270 degrees: no stop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        component<Rigidbody>("Car").setVelocity(c.velocity);
        frames(1);
        EXPECT_NEAR(component<VELOCIMETRO>("Car").velocidade, c.kmh, 1e-3);
        const Quat want = math::euler(0, 0, 30 + 2 * c.kmh);
        EXPECT_LT(math::angle(object("Car/Dashboard/Needle").localRotation(), want), 0.01);
    }
}

TEST_F(VELOCIMETROTest, AVehicleWithoutABodyIsReportedOnceAndItsNeedleRests) {
    loadScene("nobody", R"({"objects": [
      {"id": "needle", "name": "Needle", "rotation": [0, 0, 10]},
      {"id": "car", "name": "Car", "components": [{"kind": "VELOCIMETRO", "ponteiroeixoz": "needle"}]}]})");
    frames(5);
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find("Car: VELOCIMETRO: no Rigidbody"), std::string::npos) << loggedErrors()[0];
    EXPECT_LT(math::angle(object("Needle").localRotation(), math::euler(0, 0, 10)), 1e-3);
}

TEST_F(VELOCIMETROTest, TheDashboardRepeatsTheOnScreenSpeed) {
    loadGadgets();
    component<TextLabel>("UI/Speed").text = "87 km/h";
    frames(1);
    EXPECT_EQ(component<Text3D>("Car/Dashboard").text, "87 km/h");
}

}  // namespace
