// Indicators and hazard lights on the gadgets scene: the press counters, which side blinks,
// and how long a blink phase lasts; the one-frame flashes of the roof beacon.
#include "gadgets/Setas.h"

#include "gadgets/GadgetsFixture.h"
#include "gadgets/piscas.h"

namespace {

// Presses the indicator and hazard buttons of a loaded gadgets scene, steps frames and reads back
// lamp brightness, button lighting and the press counters. Each test gets its own scene load and
// one frame before its first press. A check placed straight after a click tests what the press
// itself does, while a check after frames(1) tests what the next update does, so the calls to
// frames() can't be moved freely. runLength() steps frames too, so it leaves the scene at a later
// moment than it found it.
class SetasTest : public GadgetsFixture {
protected:
    void SetUp() override {
        loadGadgets();
        frames(1);
    }
    Setas& setas() { return component<Setas>("UI/Indicators"); }
    float right() { return brightness("Car/Indicators/RightFront"); }
    float left() { return brightness("Car/Indicators/LeftFront"); }
    bool dark() {
        for (const char* f : {"RightFront", "RightRear", "LeftFront", "LeftRear"})
            if (brightness(std::string("Car/Indicators/") + f) != 0) return false;
        return true;
    }
    // Runs frames until the right side shows `lit`, then counts the frames it keeps showing it.
    int runLength(bool lit, int limit = 400) {
        // Steps to the first frame in the wanted state; a call made inside such a phase skips this
        // and counts only what is left of it. If the state has not come after `limit` frames, the
        // result is 0.
        for (int i = 0; i < limit && (right() > 0) != lit; ++i) frames(1);
        int n = 0;
        while ((right() > 0) == lit && n < limit) {
            ++n;
            frames(1);
        }
        return n;
    }
};

TEST_F(SetasTest, RightOnThenRightAgainGoesDarkFromTheNextFrame) {
    click("UI/Indicators/Right");
    EXPECT_EQ(setas().RightClick, 1);
    frames(40);
    bool litSeen = false;
    for (int i = 0; i < 40; ++i, frames(1)) litSeen |= right() > 0;
    EXPECT_TRUE(litSeen);
    EXPECT_EQ(left(), 0) << "only the right side blinks";
    click("UI/Indicators/Right");
    EXPECT_EQ(setas().RightClick, 0);
    frames(1);
    EXPECT_TRUE(dark());
    frames(60);
    EXPECT_TRUE(dark());
}

TEST_F(SetasTest, RightOnWhileLeftBlinksDarkensTheLeftAtOnce) {
    click("UI/Indicators/Left");
    while (left() == 0) frames(1);
    click("UI/Indicators/Right");
    EXPECT_EQ(left(), 0) << "at the press, not a frame later";
    EXPECT_FALSE(setas().leftBlocked());
    EXPECT_EQ(setas().LeftClick, 1) << "the left counter keeps its value";
    for (int i = 0; i < 60; ++i, frames(1)) ASSERT_EQ(left(), 0);
    EXPECT_GT(runLength(true), 0) << "the right side blinks";
}

TEST_F(SetasTest, TheFirstHazardPressSwitchesBlinkingOffAndTheSecondSwitchesTheHazardsOn) {
    click("UI/Indicators/Right");
    while (right() == 0) frames(1);
    click("UI/Indicators/Hazard");
    EXPECT_EQ(setas().AlertButtonClick, 1);
    frames(1);
    EXPECT_TRUE(dark()) << "the indicator that was on goes dark, and nothing lights";
    frames(60);
    EXPECT_TRUE(dark());

    // The hazard counter runs the other way from the side counters: 1 after the first press means
    // off, 0 after the second means on.
    click("UI/Indicators/Hazard");
    EXPECT_EQ(setas().AlertButtonClick, 0);
    // Called for its stepping alone: it runs through a dark phase and stops on the first lit
    // frame.
    runLength(false);
    EXPECT_GT(right(), 0);
    EXPECT_EQ(left(), right()) << "both sides blink together";
    EXPECT_EQ(setas().RightClick, 1) << "the hazards leave the side counters alone";

    // So the right button finds its counter at 1 and switches everything off...
    click("UI/Indicators/Right");
    frames(1);
    EXPECT_TRUE(dark());
    // ...and the next press switches the right side on again.
    click("UI/Indicators/Right");
    runLength(false);
    EXPECT_GT(right(), 0);
    EXPECT_EQ(left(), 0);
}

TEST_F(SetasTest, APhaseLastsTheFewestWholeFramesWhoseTimesReachTheDelay) {
    struct Case {
        float frameTime, delay;
        int frames;
    };
    // With 0.1 s frames, two reach 0.2 s and the third 0.3 s, past the 0.25 s delay, hence 3.
    const Case cases[] = {
        {1.0f / 60, 0.25f, 15}, {1.0f / 60, 0.2f, 12},   // twelve float frame times sum to just under 0.2
        {1.0f / 50, 0.2f, 10},  {1.0f / 60, 0.21f, 13},  // 12.6 frames: the thirteenth reaches it
        {0.1f, 0.25f, 3},       {0.5f, 0.25f, 1},        // a frame longer than a phase still shows each phase once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frameTime) + " s, delay " + std::to_string(c.delay) + " s");
        frameTime = c.frameTime;
        setas().Delay = c.delay;
        // Starting at 1 makes the next press bring the counter to 0, which is hazards on; from 0
        // that press would switch blinking off.
        setas().AlertButtonClick = 1;
        click("UI/Indicators/Hazard");  // hazards on
        // Ends on the first dark frame, so the two counts below each cover a whole phase.
        runLength(true);
        EXPECT_EQ(runLength(false), c.frames);
        EXPECT_EQ(runLength(true), c.frames);
        click("UI/Indicators/Hazard");  // off again
        frames(1);
    }
}

TEST_F(SetasTest, TheBeaconFlashesForSingleFramesAndEveryFrameWhenTheIntervalIsOneFrame) {
    piscas& beacon = component<piscas>("Car/Beacon");
    int lit = 0;
    bool previous = false;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        const bool now = brightness("Car/Beacon") > 0;
        EXPECT_FALSE(now && previous) << "a flash lasts one frame (frame " << i << ")";
        if (now) {
            EXPECT_EQ(brightness("Car/Beacon"), beacon.intensidade);
        }
        lit += now;
        previous = now;
    }
    // 180 frames of 1/60 s make 3 s, so a flash each half second gives 6, or 5 when the last falls
    // just outside.
    EXPECT_GE(lit, 5) << "about one flash each half second";
    EXPECT_LE(lit, 6);

    beacon.tempoparapiscar = frameTime;
    frames(1);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_GT(brightness("Car/Beacon"), 0) << "frame " << i;
    }
}

TEST_F(SetasTest, TheButtonsShowWhatIsOnAndTheHeadlightSwitchIsLitWhileTheLampsAre) {
    const auto lit = [&](const char* name) { return component<Button>(std::string("UI/Indicators/") + name).lit; };
    // Each press, then which of the right, left and hazard buttons is lit.
    const struct {
        const char* press;
        bool right, left, hazard;
    } steps[] = {
        {"Right", true, false, false},  {"Left", false, true, false},  {"Hazard", false, false, false}, {"Hazard", false, false, true},
        {"Right", false, false, false}, {"Right", true, false, false}, {"Right", false, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.press);
        click(std::string("UI/Indicators/") + step.press);
        EXPECT_EQ(lit("Right"), step.right);
        EXPECT_EQ(lit("Left"), step.left);
        EXPECT_EQ(lit("Hazard"), step.hazard);
        frames(3);
        EXPECT_EQ(lit("Right"), step.right) << "and it stays so";
    }

    const Button& headlights = component<Button>("UI/Headlights");
    EXPECT_FALSE(headlights.lit);
    click("UI/Headlights");
    EXPECT_TRUE(active("Car/Headlights"));
    EXPECT_TRUE(headlights.lit);
    click("UI/Headlights");
    EXPECT_FALSE(headlights.lit);
    // Switches the lamps without the button, so the button can only pick it up in a frame's
    // update.
    object("Car/Headlights").setActive(true);
    frames(1);
    EXPECT_TRUE(headlights.lit) << "the switch follows the lamps, whoever switched them";
}

}  // namespace
