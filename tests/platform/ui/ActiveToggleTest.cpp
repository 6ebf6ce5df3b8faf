// The show/hide switch: each click flips its target, whatever state the scene gave it.
#include "platform/ui/ActiveToggle.h"

#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Clicks a Button that calls toggle on its own object and reads the target's own active flag after
// each click, then loads a second scene whose toggle names an id no object has and expects one
// load error that names the field.
class ActiveToggleTest : public EngineFixture {};

TEST_F(ActiveToggleTest, EachClickFlipsTheTargetAndAMissingTargetIsALoadError) {
    loadScene("s", R"({"objects": [
        {"id": "beard", "name": "Beard", "active": false},
        {"id": "switch", "name": "Switch", "components": [
            {"kind": "ActiveToggle", "target": "beard"},
            {"kind": "Button", "label": "Barba", "onClick": [{"target": "switch", "call": "ActiveToggle.toggle"}]}]}]})");
    frames(1);
    Button& button = component<Button>("Switch");
    // The scene starts the beard inactive, so the first click shows it, the second hides it and
    // the third shows it again.
    for (const bool shown : {true, false, true}) {
        EXPECT_TRUE(button.click());
        EXPECT_EQ(object("Beard").activeSelf(), shown);
    }
    const auto errors = sceneErrors(R"({"objects": [{"id": "switch", "name": "Switch", "components": [
        {"kind": "ActiveToggle", "target": "nobody"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ActiveToggle.target"), std::string::npos) << errors[0];
}

}  // namespace
