// The first-minute guide in the town as shipped: a new save is walked to the car, into it, to
// the phone and to a first job, with the keys of the player's bindings; then the guide is gone
// for good, and so it is once skipped.
#include "gadgets/GuiaInicial.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Bindings.h"
#include "platform/ui/RectLayout.h"
#include "showroom/SelectionCar.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

class GuiaInicialTest : public EngineFixture {
protected:
    void SetUp() override { Bindings::global().reset(); }
    void TearDown() override { Bindings::global().reset(); }
    void openTown() {
        loadSceneFile("cidade");
        frames(2);
        SelectionCar::carroatual = 0;
    }
    GuiaInicial& guide() { return component<GuiaInicial>("UI/Guide"); }
    std::string shown() { return component<TextLabel>("UI/Guide/Text").text; }
    void click(const std::string& path) { ASSERT_TRUE(component<Button>(path).click()) << path; }
};

TEST_F(GuiaInicialTest, ANewSaveIsWalkedToItsFirstJobOnceAndNeverAgain) {
    openTown();
    EXPECT_TRUE(object("UI/Guide").activeInHierarchy());
    EXPECT_THAT(shown(), HasSubstr("1/4"));
    EXPECT_THAT(shown(), HasSubstr("↑ / W anda"));

    object("Walking/Person").setPosition({-169.7f, 0, 5});  // at the driver's door
    frames(3);
    EXPECT_THAT(shown(), HasSubstr("2/4"));
    EXPECT_THAT(shown(), HasSubstr("com F"));
    click("Player/GetInZone/GetIn/GetIn");
    frames(2);
    EXPECT_THAT(shown(), HasSubstr("3/4"));
    object("UI/Phone").getComponent<RectLayout>()->unfolded = true;
    frames(1);
    EXPECT_THAT(shown(), HasSubstr("4/4"));
    click("UI/Phone/RideHailing");
    frames(1);
    EXPECT_FALSE(object("UI/Guide").activeInHierarchy());
    EXPECT_EQ(store->getInt(GuiaInicial::DoneKey), 1);

    openTown();
    EXPECT_FALSE(object("UI/Guide").activeInHierarchy()) << "not again for that save";
}

TEST_F(GuiaInicialTest, TheKeysAreThePlayersOwnAndTheGuideCanBeSkipped) {
    std::string error;
    ASSERT_TRUE(Bindings::global().set("get_on_off", InputDevice::Keyboard, {"h", "return"}, error)) << error;
    EXPECT_THAT(GuiaInicial::line(1), HasSubstr("com H / Enter"));
    openTown();
    // A key rebound while the guide shows is the key it names from the next frame on.
    ASSERT_TRUE(Bindings::global().set("forward", InputDevice::Keyboard, {"i"}, error)) << error;
    frames(1);
    EXPECT_THAT(guide().texto->text, HasSubstr("I anda"));
    // Straight into the car: the steps it skipped are done.
    object("Walking/Person").setPosition({-169.7f, 0, 5});
    frames(3);
    click("Player/GetInZone/GetIn/GetIn");
    frames(2);
    EXPECT_EQ(guide().passo(), 2);
    click("UI/Guide/Skip");
    EXPECT_FALSE(object("UI/Guide").activeInHierarchy());
    EXPECT_EQ(store->getInt(GuiaInicial::DoneKey), 1);
}

}  // namespace
