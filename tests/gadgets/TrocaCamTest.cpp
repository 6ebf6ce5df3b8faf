// The camera switch: steps, the wrap on the frame after the press, and negative values.
#include "gadgets/TrocaCam.h"

#include "gadgets/GadgetsFixture.h"

namespace {

class TrocaCamTest : public GadgetsFixture {
protected:
    void SetUp() override {
        loadGadgets();
        frames(1);
    }
    TrocaCam& cams() { return component<TrocaCam>("Car"); }
    // 1, 2 or 3 for the one camera shown; 0 when not exactly one is.
    int shown() {
        const bool a = active("Car/ChaseCamera"), b = active("Car/CockpitCamera"), c = active("Car/SideCamera");
        if (a + b + c != 1) return 0;
        return a ? 1 : b ? 2 : 3;
    }
};

TEST_F(TrocaCamTest, StepsMoveThroughTheCamerasAndWrapOnTheNextFrame) {
    struct Case {
        int from, step;
        int camAtivaAfterPress, shownAfterFrame;
    };
    const Case cases[] = {
        {0, 1, 1, 2}, {1, 1, 2, 3}, {2, 1, 3, 1}, {2, 2, 4, 1},  // camera 3 stepped by 2 gives camera 1
        {0, 5, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " by " + std::to_string(c.step));
        cams().CamAtiva = c.from;
        frames(1);
        cams().TrocarCam(c.step);
        EXPECT_EQ(cams().CamAtiva, c.camAtivaAfterPress);
        frames(1);
        EXPECT_EQ(shown(), c.shownAfterFrame);
        EXPECT_LE(cams().CamAtiva, 2);
    }
}

TEST_F(TrocaCamTest, TheButtonStepsByOneAndANegativeValueLeavesTheCamerasAlone) {
    click("UI/Camera");
    frames(1);
    EXPECT_EQ(shown(), 2);
    cams().TrocarCam(-3);
    frames(3);
    EXPECT_EQ(cams().CamAtiva, -2);
    EXPECT_EQ(shown(), 2);
    cams().TrocarCam(2);
    frames(1);
    EXPECT_EQ(shown(), 1);
}

}  // namespace
