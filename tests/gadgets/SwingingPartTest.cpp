// Doors on the gadgets scene: closed at start, easing by the frame time's share, snapping on a
// long frame, turning back mid-swing; the door whose sound volume follows it.
#include "gadgets/SwingingPart.h"

#include "gadgets/GadgetsFixture.h"
#include "gadgets/botaotest.h"
#include "platform/audio/SoundSource.h"

namespace {

// Each test sets frameTime, presses a door's button and runs frames, then measures how many
// degrees the door still is from its closed or open pose. A frame covers the share of the
// remaining turn that equals its length in seconds, so the angle left shrinks by a factor and not
// by a fixed step. The expected numbers follow from that factor and from the pose the previous
// frames left, which makes the order of presses and frames matter.
class SwingingPartTest : public GadgetsFixture {
protected:
    void SetUp() override { loadGadgets(); }
    float degreesTo(const std::string& door, const Vec3& euler) { return math::angle(object(door).localRotation(), math::euler(euler)); }
    const Vec3 closed{0, 0, 0};
    const Vec3 openLeft{0, -70, 0};
};

TEST_F(SwingingPartTest, ADoorStartsClosedAndEasesByTheFrameTimesShareOfTheTurnLeft) {
    // The scene leaves the left door ajar at 30 degrees.
    EXPECT_NEAR(degreesTo("Car/DoorLeft", closed), 30, 1e-3);
    frameTime = 0.25f;
    frames(1);
    EXPECT_FALSE(component<SwingingPart>("Car/DoorLeft").isOpen());
    EXPECT_NEAR(degreesTo("Car/DoorLeft", closed), 22.5, 0.2) << "a quarter of the way";
    frameTime = 1.0f / 60;
    frames(60);
    const float after = degreesTo("Car/DoorLeft", closed);
    EXPECT_GT(after, 0.5) << "it never quite arrives";
    // Each of the sixty frames leaves 59/60 of the angle, together about 0.365, so 22.5 degrees
    // come down to about 8.2, under the limit of 9.
    EXPECT_LT(after, 22.5 * 0.4);
}

TEST_F(SwingingPartTest, AFrameOfOneSecondOrMoreSnapsTheDoorToItsTarget) {
    // At 2.5 seconds the share would exceed the whole turn, so this case shows that the door stops
    // at its target and does not swing past it.
    for (float dt : {1.0f, 2.5f}) {
        SCOPED_TRACE(dt);
        frames(1);
        click("UI/DoorLeft");
        frameTime = dt;
        frames(1);
        EXPECT_LT(degreesTo("Car/DoorLeft", openLeft), 0.01);
        click("UI/DoorLeft");
        frames(1);
        EXPECT_LT(degreesTo("Car/DoorLeft", closed), 0.01);
        frameTime = 1.0f / 60;
    }
}

TEST_F(SwingingPartTest, ASecondPressMidSwingSendsTheDoorBackFromWhereItIs) {
    frameTime = 1.0f;
    frames(1);  // closed
    frameTime = 0.1f;
    click("UI/DoorLeft");
    frames(3);
    // Three frames at a tenth each leave 0.9 * 0.9 * 0.9 = 0.729 of the 70 degrees, so the door
    // has opened about 19. The frame after the second press then brings it to about 17.
    const float reached = degreesTo("Car/DoorLeft", closed);
    EXPECT_GT(reached, 10);
    EXPECT_LT(reached, 60);
    click("UI/DoorLeft");
    frames(1);
    EXPECT_NEAR(degreesTo("Car/DoorLeft", closed), reached * 0.9, 0.2) << "a tenth of the way back";
}

TEST_F(SwingingPartTest, TheSoundDoorSetsItsVolumeAtThePressWhileTheDoorEases) {
    frames(1);
    const auto& door = component<botaotest>("Car/DoorRight");
    SoundSource& music = component<SoundSource>("Car/SoundSystem");
    EXPECT_EQ(music.volume, door.volumeFechado);
    click("UI/DoorRight");
    frames(1);
    EXPECT_EQ(music.volume, door.volumeAberto);
    EXPECT_GT(degreesTo("Car/DoorRight", {0, 70, 0}), 60) << "the door has only begun to open";
    click("UI/DoorRight");
    frames(1);
    EXPECT_EQ(music.volume, door.volumeFechado);
}

}  // namespace
