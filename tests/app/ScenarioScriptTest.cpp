// Scenario scripts are checked whole when they are read: a bad form, number, time or count is
// refused with its line before any frame runs.
#include "app/ScenarioScript.h"

#include "app/GameComponents.h"
#include "app/NavigationCommands.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture hands script text to ScenarioScript::readText under the name s.vsc and gives back
// the errors it collected. The tests look only at what reading accepts or refuses; none of them
// runs a frame. One test reads a script of good lines, one puts a single bad line after good ones,
// and one mixes several bad lines to see them listed together.
class ScenarioScriptTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so both registrations run again for every
    // test in the same process and have to bear being repeated.
    ScenarioScriptTest() {
        registerAllComponents();
        addNavigationScriptCommands();
    }
    // Also holds readText to its rule for every text read: a script comes back exactly when no
    // error was listed. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    static std::vector<std::string> readErrors(const std::string& text) {
        std::vector<std::string> errors;
        const auto script = ScenarioScript::readText(text, "s.vsc", errors);
        EXPECT_EQ(script.has_value(), errors.empty());
        return errors;
    }
};

TEST_F(ScenarioScriptTest, EveryExpectFormAndCommandInItsRangeReads) {
    // Several values sit at the edge of their range: 9223372036854775807 is the largest signed
    // 64-bit count, -2147483648 the lowest 32-bit integer, and 9e15 seconds is just under the
    // 9.2e15 limit.
    const char* good = R"(load menu
wait 0.5
wait 9e15
frames 9223372036854775807
slide UI/Volume -1e30
move Car 1 2e30 -3
activate UI/Panel false
store set coins int -2147483648
store set speed float 1e38
drive 1 -0.5 2
walk 0 1 1e3 Player
expect-speed Car 0 1e30
expect-near Car 1 2 3 0
expect-guidance GPS on
network offline
expect text UI/Label "two words"
expect active UI/Panel true
expect enabled UI/Button false
expect position Car 1 2 3
expect rotation Car 0 90 -180
expect count Cars 0 9223372036854775807
expect money -1.5
expect store coins missing
expect store coins 12
expect slider UI/Volume 0.25
expect suspension Car/Wheel 0.3
expect kinematic Car true
expect material Car shader Standard
expect material Car mainTexture asphalt
expect material Car _Glossiness 0.5
expect brightness Sun/Flare 1
expect playing Car true
)";
    EXPECT_THAT(readErrors(good), IsEmpty());
}

TEST_F(ScenarioScriptTest, WhatCouldNotRunIsAnErrorWhenTheScriptIsRead) {
    struct Case {
        const char* line;
        // Only the start of the message: the "wait 1e40" row leaves out the range that the "wait
        // 1e30" row spells out.
        const char* error;
    };
    // Many rows are one step past a limit: 2147483648 is one above the largest 32-bit integer, and
    // 1e39 is beyond a float's 3.4e38. strtod would accept nan and inf, yet as times they must be
    // refused.
    const Case cases[] = {
        {"wait 1e30", "wait: \"1e30\" is not a number of seconds (from 0 to 9.2e15)"},
        {"wait 1e40", "wait: \"1e40\" is not a number of seconds"},
        {"wait -1", "wait: \"-1\" is not a number of seconds"},
        {"wait nan", "wait: \"nan\" is not a number of seconds"},
        {"frames 99999999999999999999", "frames: \"99999999999999999999\" is not a count"},
        {"frames -3", "frames: \"-3\" is not a count"},
        {"drive 1 0 1e30", "drive: \"1e30\" is not a number of seconds"},
        {"drive 2 0 1", "drive: \"2\" is not a number from -1 to 1"},
        {"walk 0 1 inf Player", "walk: \"inf\" is not a number of seconds"},
        {"slide UI/Volume loud", "slide: \"loud\" is not a number"},
        {"move Car 1 2", "move takes 4 arguments, not 3"},
        {"activate UI/Panel yes", "activate: \"yes\" is not true or false"},
        {"store set coins int 2147483648", "store: \"2147483648\" is not a 32-bit integer"},
        {"store put coins int 1", "store: write: store set KEY int|float VALUE"},
        {"store set \"\" int 1", "store: the key is empty"},
        {"load ../menu", "load: \"../menu\" is not a plain scene name"},
        {"network sometimes", "network: write network online|offline"},
        {"expect-guidance GPS maybe", "expect-guidance: write on or off"},
        {"expect-near Car 1 2 3 -1", "expect-near: \"-1\" is not a distance in metres"},
        {"expect colour Car 1 0 0", "expect: unknown expectation \"colour\"; write expect active PATH true|false | "},
        {"expect enabled UI/Button maybe", "expect: \"maybe\" is not true or false; write: expect enabled PATH true|false"},
        {"expect text UI/Label", "expect: write: expect text PATH \"TEXT\""},
        {"expect position Car 1 2 z", "expect: \"z\" is not a number; write: expect position PATH X Y Z"},
        {"expect count Cars 1 1e3", "expect: \"1e3\" is not a count"},
        {"expect store coins lots", "expect: \"lots\" is not a number; write: expect store KEY VALUE|missing"},
        {"expect material Car _Glossiness shiny", "expect: \"shiny\" is not a number; write: expect material PATH PROPERTY VALUE"},
        {"expect money 1e39", "expect: \"1e39\" is not a number; write: expect money VALUE"},
    };
    for (const Case& c : cases) {
        // The bad line comes after frames that would have run first.
        const std::vector<std::string> errors = readErrors(std::string("load menu\nframes 100\n") + c.line + "\n");
        // Stops the test here on a wrong count, since the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind from position 0 can match only at the very start, so this asks whether the message
        // begins with the expected text.
        EXPECT_EQ(errors[0].rfind(std::string("s.vsc:3: ") + c.error, 0), 0u) << c.line << "\n  says: " << errors[0];
    }
}

TEST_F(ScenarioScriptTest, EveryBadLineIsListedAtOnce) {
    EXPECT_THAT(readErrors("wait 1e30\nexpect enabled B maybe\nframes 1\nexpect colour C red\n"),
                ElementsAre(::testing::StartsWith("s.vsc:1: wait:"), ::testing::StartsWith("s.vsc:2: expect:"),
                            ::testing::StartsWith("s.vsc:4: expect: unknown expectation \"colour\"")));
}

}  // namespace
