// The controls' bindings: defaults for every action, rebinding that moves an input away from
// the action that had it, and the player's choice kept in settings.json across runs.
#include "platform/input/Bindings.h"

#include "app/GameComponents.h"
#include "platform/services/Settings.h"
#include "platform/store/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using Names = std::vector<std::string>;

class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll() {
        registerAllComponents();  // the game's actions, as at start
        Settings::global().reset();
        Bindings::global().reset();
    }
    // A new run: settings and bindings read again from the file.
    std::vector<std::string> restart() {
        resetAll();
        std::vector<std::string> problems;
        Settings::global().load(file, problems);
        Bindings::global().load(file, problems);
        return problems;
    }
    nlohmann::json fileJson() const {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    TempFolder dir;
    std::filesystem::path file = dir / "settings.json";
};

TEST_F(BindingsTest, EveryActionHasAValidDefaultOnBothDevicesAndNoInputDoesTwoThings) {
    for (InputDevice d : {InputDevice::Keyboard, InputDevice::Gamepad}) {
        // A new set for each device: a name may appear on both the keyboard and the gamepad, but
        // not twice on one of them.
        std::set<std::string> seen;
        for (const InputAction& a : Bindings::actions()) {
            const Names inputs = Bindings::global().get(a.id, d);
            EXPECT_FALSE(inputs.empty()) << a.id;
            for (const std::string& n : inputs) {
                EXPECT_TRUE(Bindings::validInput(d, n)) << a.id << ": " << n;
                EXPECT_TRUE(seen.insert(n).second) << n << " is bound twice";
            }
        }
    }
    // The money counter's keys are read as they are, never taken by an action.
    EXPECT_TRUE(Bindings::global().actionsFor(InputDevice::Keyboard, "e").empty());
    EXPECT_TRUE(Bindings::global().actionsFor(InputDevice::Keyboard, "t").empty());
    // Nor the interface's: focus moves and presses with Tab, Return, the d-pad and A.
    for (const char* k : {"tab", "return"}) EXPECT_TRUE(Bindings::global().actionsFor(InputDevice::Keyboard, k).empty()) << k;
    for (const char* b : {"a", "dpup", "dpdown", "dpleft", "dpright"})
        EXPECT_TRUE(Bindings::global().actionsFor(InputDevice::Gamepad, b).empty()) << b;
}

TEST_F(BindingsTest, InputNamesFollowTheGamesSpelling) {
    // A stick axis has two directions, so it needs a sign: "leftx-" is valid and "leftx" is not. A
    // trigger moves one way only, so there the sign is the mistake. Key names are lower case, with
    // an underscore in place of a space.
    const struct {
        InputDevice device;
        const char* name;
        bool valid;
    } cases[] = {
        {InputDevice::Keyboard, "w", true},
        {InputDevice::Keyboard, "left_shift", true},
        {InputDevice::Keyboard, "return", true},
        {InputDevice::Keyboard, "f12", true},
        {InputDevice::Keyboard, "W", false},
        {InputDevice::Keyboard, "left shift", false},
        {InputDevice::Keyboard, "nosuchkey", false},
        {InputDevice::Keyboard, "", false},
        {InputDevice::Gamepad, "start", true},
        {InputDevice::Gamepad, "leftx-", true},
        {InputDevice::Gamepad, "righttrigger", true},
        {InputDevice::Gamepad, "leftx", false},
        {InputDevice::Gamepad, "lefttrigger+", false},
        {InputDevice::Gamepad, "up", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Bindings::validInput(c.device, c.name), c.valid) << c.name;
}

TEST_F(BindingsTest, ARebindingIsWrittenAtOnceKeepsTheRestOfTheFileAndHoldsAfterARestart) {
    // The file starts with one setting the game knows and one it does not; saving a binding must
    // keep both.
    std::ofstream(file) << R"({"linkVideoChannel": "https://videos.example.net/v", "someoneElses": 3})";
    // Loading also tells Bindings which file to save to, since set takes no path.
    restart();
    std::string error;
    // "l" moves from the headlights to accelerating; the headlights are left without a key.
    ASSERT_TRUE(Bindings::global().set("forward", InputDevice::Keyboard, {"i", "l"}, error)) << error;
    // "back" is taken from gps_off in the same way as "l" from the headlights.
    ASSERT_TRUE(Bindings::global().set("pause", InputDevice::Gamepad, {"back"}, error)) << error;
    EXPECT_EQ(Bindings::global().get("lights", InputDevice::Keyboard), Names{});
    EXPECT_EQ(Bindings::global().get("gps_off", InputDevice::Gamepad), Names{});

    // Names are joined by a space, so i and l become "i l". An action left without a key is
    // written as an empty text, because a missing entry would bring its default back at the next
    // start.
    const nlohmann::json j = fileJson();
    EXPECT_EQ(j["keys.forward"], "i l");
    EXPECT_EQ(j["keys.lights"], "");
    EXPECT_EQ(j["pad.pause"], "back");
    EXPECT_EQ(j["linkVideoChannel"], "https://videos.example.net/v");
    EXPECT_EQ(j["someoneElses"], 3);
    EXPECT_FALSE(j.contains("moneyCode")) << "a secret never written unasked";

    EXPECT_TRUE(restart().size() == 1) << "only the unknown key is reported";
    EXPECT_EQ(Bindings::global().get("forward", InputDevice::Keyboard), (Names{"i", "l"}));
    EXPECT_EQ(Bindings::global().get("lights", InputDevice::Keyboard), Names{});
    EXPECT_EQ(Bindings::global().get("pause", InputDevice::Gamepad), Names{"back"});
    EXPECT_EQ(Bindings::global().actionsFor(InputDevice::Keyboard, "l").at(0)->id, "forward");

    // The reset has to reach the file too: the restart that follows would otherwise bring "i l"
    // back.
    ASSERT_TRUE(Bindings::global().resetAll(error)) << error;
    restart();
    EXPECT_EQ(Bindings::global().get("forward", InputDevice::Keyboard), (Names{"up", "w"}));
}

TEST_F(BindingsTest, BadBindingsAreRefusedAndABadFileIsNeitherTrustedNorOverwritten) {
    std::string error;
    EXPECT_FALSE(Bindings::global().set("fly", InputDevice::Keyboard, {"k"}, error));
    EXPECT_NE(error.find("fly: is not an action"), std::string::npos);
    // "w" is a good name for the keyboard, so this refusal shows that names are checked against
    // the device given.
    EXPECT_FALSE(Bindings::global().set("forward", InputDevice::Gamepad, {"w"}, error));
    EXPECT_NE(error.find("w: is not a gamepad input"), std::string::npos);

    // One bad name discards the whole entry: "down nosuchkey" gives the default down and s, not
    // down alone. The pad entry beside it is still used.
    std::ofstream(file) << R"({"keys.back": "down nosuchkey", "pad.left": "leftx-"})";
    const auto problems = restart();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("keys.back: nosuchkey is not a key name; the default binding is used"), std::string::npos);
    EXPECT_EQ(Bindings::global().get("back", InputDevice::Keyboard), (Names{"down", "s"}));
    EXPECT_EQ(Bindings::global().get("left", InputDevice::Gamepad), Names{"leftx-"});

    // A file the game cannot read as settings is the player's to mend: the change holds for
    // this run and the file stays as it was.
    std::ofstream(file) << "{ not json";
    restart();
    // False here does not mean the binding was refused: "k" is in force for this run and only the
    // saving failed. The error text tells the two apart.
    EXPECT_FALSE(Bindings::global().set("forward", InputDevice::Keyboard, {"k"}, error));
    EXPECT_NE(error.find("the change was not saved"), std::string::npos);
    EXPECT_EQ(Bindings::global().get("forward", InputDevice::Keyboard), Names{"k"});
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The text is compared as a whole, so even a partial rewrite of the broken file would show.
    EXPECT_EQ(text.str(), "{ not json");
}

// The game gives its actions at start; one given again keeps its place in the menu's list and
// takes its new defaults, on the bindings and in the settings the file is read against.
TEST_F(BindingsTest, AnActionAddedAgainKeepsItsPlaceAndTakesItsNewDefaults) {
    const InputAction before = *Bindings::action("horn");
    const size_t count = Bindings::actions().size();
    const auto place = [] {
        size_t i = 0;
        while (i < Bindings::actions().size() && Bindings::actions()[i].id != "horn") ++i;
        return i;
    };
    const size_t at = place();
    InputAction changed = before;
    changed.label = "Buzina nova";
    changed.defaultKeys = {"j"};
    Bindings::addAction(changed);
    EXPECT_EQ(Bindings::actions().size(), count);
    EXPECT_EQ(place(), at);
    EXPECT_EQ(Bindings::action("horn")->label, "Buzina nova");
    EXPECT_EQ(Bindings::global().get("horn", InputDevice::Keyboard), Names{"j"});
    EXPECT_EQ(Settings::defaults().at("keys.horn"), "j");
    std::ofstream(file) << R"({"keys.horn": "k"})";
    EXPECT_TRUE(restart().empty());
    EXPECT_EQ(Bindings::global().get("horn", InputDevice::Keyboard), Names{"k"});
    Bindings::addAction(before);
    resetAll();
    EXPECT_EQ(Bindings::global().get("horn", InputDevice::Keyboard), before.defaultKeys);
}

}  // namespace
