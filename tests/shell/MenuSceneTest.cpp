// The committed menu scene: play, the quality buttons, the link buttons behind the connectivity
// gate, the sky, and quit.
#include "platform/render/QualitySettings.h"
#include "platform/render/Skybox.h"
#include "platform/services/Application.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "shell/CheckConnection.h"
#include "shell/GameManagers.h"
#include "shell/graficos2.h"
#include "shell/Menu.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Runs on the real menu scene with two outside effects replaced: the network state is forced, and
// addresses to open are collected in `launched`.
class MenuSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        // The override and the launcher are set before the scene loads, so the first frame already
        // sees a connected network and no test opens a real browser.
        app().setNetworkOverride(true);
        app().setLauncher([this](const std::string& a) -> std::optional<std::string> {
            launched.push_back(a);
            return std::nullopt;
        });
        loadSceneFile("menu");
        frames(1);
    }
    Application& app() { return Application::of(*engine); }
    // The ASSERT returns from this helper only, so a failed click marks the test as failed but the
    // caller carries on.
    void click(const std::string& path) { ASSERT_TRUE(object(path).getComponent<Button>()->click()) << path; }
    std::vector<std::string> launched;
};

TEST_F(MenuSceneTest, EachQualityButtonAppliesItsPresetAtOnce) {
    // Buttons count from 1 and levels from 0, so Graficos6 must give level 5 and Graficos1 level
    // 0. No frame runs between click and check, because the preset applies within the click.
    for (int n = 6; n >= 1; --n) {
        click("UI/Quality/Graficos" + std::to_string(n));
        EXPECT_EQ(QualitySettings::of(*engine).level(), n - 1);
    }
}

// The chosen preset's button is ticked, the choice is in the settings, and the next run's menu
// starts at it (ticked) before any pause menu applies it.
TEST_F(MenuSceneTest, TheCurrentQualityIsTickedAndKeptForTheNextRun) {
    const auto label = [this](int n) { return object("UI/Quality/Graficos" + std::to_string(n)).getComponent<Button>()->label; };
    // The starting level is read rather than assumed; adding 1 turns it into the number of its
    // button.
    const int start = QualitySettings::of(*engine).level() + 1;
    // rfind with position 0 can only match at the start, so this checks that the label begins with
    // the mark.
    EXPECT_EQ(label(start).rfind(graficos2::Mark, 0), 0u) << label(start);
    click("UI/Quality/Graficos5");
    frames(1);
    EXPECT_EQ(label(5), std::string(graficos2::Mark) + "Muito alto");
    for (int n : {1, 2, 3, 4, 6}) EXPECT_EQ(label(n).find(graficos2::Mark), std::string::npos) << label(n);
    // The stored text is the zero-based level, so button 5 is kept as "4".
    EXPECT_EQ(Settings::global().getString(setting::QualityPreset), "4");
    // A new engine stands for the next run. The global settings are reset only when the fixture is
    // constructed, so the choice made above is still there for the menu to read.
    restart();
    loadSceneFile("menu");
    frames(1);
    EXPECT_EQ(QualitySettings::of(*engine).level(), 4);
    EXPECT_EQ(label(5), std::string(graficos2::Mark) + "Muito alto");
    EXPECT_EQ(label(3), "Médio");
}

TEST_F(MenuSceneTest, TheLinkButtonsOpenTheirSettingsAddressesAsTheyAre) {
    const char* buttons[] = {"Social", "Videos", "Photos", "Group", "SkinBase", "Support", "Skins"};
    for (const char* b : buttons) click(std::string("Connectivity/Links/") + b);
    // The click order fixes the positions: index 0 is Social and index 5 is Support. The count is
    // asserted first because the lines below index into the list.
    ASSERT_EQ(launched.size(), 7u);
    EXPECT_EQ(launched[0], "https://vilarejo.example.org/social");
    EXPECT_EQ(launched[5], "https://vilarejo.example.org/support");
    // A set drops duplicates, so seven entries are left only when no two buttons share an address.
    EXPECT_EQ(std::set<std::string>(launched.begin(), launched.end()).size(), 7u) << "seven different addresses";
}

TEST_F(MenuSceneTest, TheLinkButtonsFollowTheNetworkFrameByFrame) {
    const auto& gate = component<CheckConnection>("Connectivity");
    EXPECT_TRUE(gate.Conected);
    app().setNetworkOverride(false);
    frames(1);
    EXPECT_FALSE(object("Connectivity/Links").activeSelf());
    EXPECT_TRUE(gate.NotConected);
    EXPECT_FALSE(gate.Conected);
    app().setNetworkOverride(true);
    frames(1);
    EXPECT_TRUE(object("Connectivity/Links").activeSelf());
}

TEST_F(MenuSceneTest, PlayLoadsTheShowroomAndTheGateComesAlong) {
    std::ifstream in(std::string(VILAREJO_SOURCE_DIR) + "/scenes/showroom.json");
    std::ostringstream showroom;
    showroom << in.rdbuf();
    // Only registers the text. loadScene would switch to the showroom at once, while here the Play
    // button has to cause the change.
    addScene("showroom", showroom.str());
    click("UI/Play");
    EXPECT_EQ(engine->sceneName(), "menu") << "the load happens at the end of the frame";
    frames(1);
    EXPECT_EQ(engine->sceneName(), "showroom");
    EXPECT_NE(engine->findByPath("UI/Showroom"), nullptr);
    EXPECT_NE(engine->findByPath("Connectivity/Links"), nullptr);
    // The links being present is not enough: the gate must still react to the network after the
    // scene change.
    app().setNetworkOverride(false);
    frames(1);
    EXPECT_FALSE(object("Connectivity/Links").activeSelf());
}

TEST_F(MenuSceneTest, ComingBackToTheMenuKeepsOneGateAndOneSetOfLinks) {
    std::ifstream in(std::string(VILAREJO_SOURCE_DIR) + "/scenes/showroom.json");
    std::ostringstream showroom;
    showroom << in.rdbuf();
    addScene("showroom", showroom.str());
    // The address is kept so that the loop can tell the surviving gate from a new one of the same
    // type.
    CheckConnection* kept = &component<CheckConnection>("Connectivity");
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        click("UI/Play");
        frames(2);
        ASSERT_EQ(engine->sceneName(), "showroom");
        // Each return builds the menu scene again, with a gate of its own. The new one has to give
        // way to the kept one, or the counts below would grow with every visit.
        engine->loadScene("menu");
        frames(2);
        ASSERT_EQ(engine->sceneName(), "menu");
        EXPECT_EQ(engine->findComponents<CheckConnection>(true).size(), 1u);
        EXPECT_EQ(engine->findComponent<CheckConnection>(true), kept) << "the gate kept from the first visit stays";
        size_t socials = 0;
        // Counts by name over all objects, since a lookup by path yields a single object and would
        // not reveal a second set of links.
        for (SceneObject* o : engine->allObjects())
            if (o->name() == "Social") ++socials;
        EXPECT_EQ(socials, 1u);
    }
    app().setNetworkOverride(false);
    frames(1);
    EXPECT_FALSE(object("Connectivity/Links").activeSelf());
}

TEST_F(MenuSceneTest, AnUnknownSceneNameLeavesTheMenuAsItWas) {
    // No text is registered under this name, so the fixture's scene builder returns nothing and
    // the current scene has to stay.
    component<Menu>("UI").ChangeScene("nowhere");
    frames(1);
    EXPECT_EQ(engine->sceneName(), "menu");
    EXPECT_NE(engine->findByPath("UI/Play"), nullptr);
}

TEST_F(MenuSceneTest, QuitAsksTheAppToEnd) {
    EXPECT_FALSE(app().quitRequested());
    click("UI/Quit");
    EXPECT_TRUE(app().quitRequested());
}

TEST_F(MenuSceneTest, TheSkyTurnsWithGameTimeAtItsSpeedEitherWay) {
    for (const float speed : {1.5f, 0.0f, -4.0f}) {
        SCOPED_TRACE(speed);
        // The angle is the total game time multiplied by the current speed, not a sum over frames.
        // At t = 1 s a speed of -4 must give -4, whatever the earlier speeds were, and speed 0
        // brings the angle back to 0.
        component<GameManagers>("Sky").skyboxspeed = speed;
        frames(30);
        const double t = engine->time().time;
        EXPECT_NEAR(Skybox::sceneMaterial(*engine)->getFloat(Skybox::RotationProperty), t * speed, 1e-3);
    }
}

}  // namespace
