// The workshop entry on the physics world: a frozen car stays where it is under gravity, and
// leaving lets physics move it again.
#include "workshop/entraresairoficina.h"

#include "platform/core/SceneObject.h"
#include "workshop/WorkshopFixture.h"

namespace {

class entraresairoficinaTest : public WorkshopFixture {};

TEST_F(entraresairoficinaTest, AFrozenCarStaysPutAndMovesAgainOnceReleased) {
    frames(1);
    auto& entry = component<entraresairoficina>("Garage/Entry");
    click("UI/Workshop/Enter");
    const Vec3 start = object("Car").position();
    frames(30);
    EXPECT_FLOAT_EQ(object("Car").position().y, start.y) << "kinematic: physics no longer moves it";
    entry.sairoficina();
    EXPECT_FALSE(entry.carro->isKinematic);
    frames(30);
    EXPECT_LT(object("Car").position().y, start.y) << "physics drives the car again";
}

}  // namespace
