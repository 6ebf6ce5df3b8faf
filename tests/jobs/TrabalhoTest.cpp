// The freight job on the jobs scene: the draw, the pay shown and paid, the load hitched where
// the car stopped, the markers of each step, and the job board that follows the two trailer flags.
#include "jobs/Trabalho.h"

#include "JobsScene.h"
#include "jobs/Carretinhaengateeoficina.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "state/DataGame.h"

#include <set>

namespace {

// Plays the freight job through its panel buttons and checks the money, the markers, the loads on
// the trailer and the job board's zone. A job has to be drawn with buscartrabalho() before
// playJob(), which then goes through accept, take and finish in that order. The drawn job's
// number, the money and the two trailer flags are static, so the tests read and set them without
// going through a component.
class TrabalhoTest : public JobsSceneTest {
protected:
    Trabalho& job() { return component<Trabalho>("Jobs/Freight"); }
    // A failed ASSERT leaves only this helper, not the test that called it, so the path is printed
    // to tell which button failed.
    void click(const std::string& path) { ASSERT_TRUE(component<Button>(path).click()) << path; }
    // Accept, take the load and finish, with the panels shown as their zones would show them.
    void playJob() {
        click("UI/JobBoard/Accept");
        click("UI/FreightPickUp/Take");
        click("UI/FreightDelivery/Finish");
    }
    void SetUp() override {
        // The base class loads the scene, so it must run before the panels are looked up.
        JobsSceneTest::SetUp();
        for (const char* p : {"UI/JobBoard", "UI/FreightPickUp", "UI/FreightDelivery"}) object(p).setActive(true);
    }
};

TEST_F(TrabalhoTest, DrawsCoverTheFiveJobsAndNeverTheUpperBound) {
    std::set<int> seen;
    // With five equally likely jobs, 500 draws make a missing one practically impossible.
    // Comparing whole sets also catches a stray 5.
    for (int i = 0; i < 500; ++i) {
        job().buscartrabalho();
        seen.insert(Trabalho::trabalhoatual);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(TrabalhoTest, ThePayShownIsThePayAddedEvenFromNegativeMoney) {
    DataGame::Result = -10000;
    for (int round = 0; round < 12; ++round) {
        job().buscartrabalho();
        // Read before the job is played, so the amount promised on the board is compared with what
        // the money really gains.
        const std::string shown = component<TextLabel>("UI/JobBoard/Pay").text;
        const float before = DataGame::Result;
        playJob();
        EXPECT_EQ(std::to_string(int(DataGame::Result - before)), shown) << "job " << Trabalho::trabalhoatual;
        EXPECT_FALSE(Trabalho::condicaocarretinhatrabalho);
    }
}

TEST_F(TrabalhoTest, TakingTheLoadHitchesItWhereTheCarStoppedAndEachMarkerShowsOnlyInItsStep) {
    // Before any job neither marker stands anywhere; a draw alone shows none.
    EXPECT_FALSE(shown("Markers/FreightFetch"));
    EXPECT_FALSE(shown("Markers/FreightDeliver"));
    job().buscartrabalho();
    const int t = Trabalho::trabalhoatual;
    EXPECT_FALSE(shown("Markers/FreightFetch"));
    click("UI/JobBoard/Accept");
    EXPECT_TRUE(shown("Markers/FreightFetch"));
    expectSamePlace(at("Markers/FreightFetch"), at("Places/Freight/Fetch" + std::to_string(t)));
    EXPECT_FALSE(shown("Markers/FreightDeliver"));

    // An odd place and a tilt on all three axes, so that moving or straightening the player while
    // hitching would show up.
    object("Player").setPosition({-321, 7, 55});
    object("Player").setEulerAngles({10, 200, 30});
    const Quat before = heading("Player");
    click("UI/FreightPickUp/Take");
    expectSamePlace(at("Player"), {-321, 7, 55});
    expectSameRotation(heading("Player"), before);
    // active() also needs the parents to be on, so this proves that the trailer itself is shown
    // and that it carries only the drawn job's load.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(active("Player/JobTrailer/Load" + std::to_string(i)), i == t) << "load " << i;
    EXPECT_FALSE(shown("Markers/FreightFetch"));
    EXPECT_TRUE(shown("Markers/FreightDeliver"));
    expectSamePlace(at("Markers/FreightDeliver"), at("Places/Freight/Deliver" + std::to_string(t)));

    click("UI/FreightDelivery/Finish");
    EXPECT_FALSE(shown("Markers/FreightFetch"));
    EXPECT_FALSE(shown("Markers/FreightDeliver"));
}

TEST_F(TrabalhoTest, TheJobBoardFollowsTheTwoTrailerFlagsFromTheNextFrame) {
    struct Case {
        bool freightRunning, leisureHitched, boardBefore, boardAfter;
        const char* why;
    };
    const Case cases[] = {
        {false, false, false, true, "free with no trailer: the board shows"},
        {false, true, true, false, "free with the leisure trailer hitched: no freight job"},
        {true, false, false, false, "during a job the board stays hidden when the trailer comes off"},
        {true, true, true, true, "during a job the board is left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Trabalho::condicaocarretinhatrabalho = c.freightRunning;
        Carretinhaengateeoficina::condicaocarretinhapasseio = c.leisureHitched;
        // Where a change is expected the zone starts in the opposite state, so the frame has to
        // make the change. In the last two cases it starts as it should end, and the frame must
        // not touch it.
        object("Zones/JobBoard").setActive(c.boardBefore);
        frames(1);
        EXPECT_EQ(shown("Zones/JobBoard"), c.boardAfter);
    }
}

}  // namespace
