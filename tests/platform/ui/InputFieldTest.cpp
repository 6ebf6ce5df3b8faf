// Text input fields: typing sets the text and ends the edit.
#include "platform/ui/InputField.h"

#include "support/EngineFixture.h"
#include "UiTarget.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Types into an InputField and reads back its text and the calls its onEndEdit bindings leave in
// UiTarget::calls. The scene gives the field two bindings to the same operation, one without an
// argument and one with.
class InputFieldTest : public EngineFixture {
protected:
    InputFieldTest() {
        UiTarget::registerKind();
        loadScene("s", R"({"objects": [
            {"id": "code", "name": "Code", "components": [{"kind": "InputField", "text": "old", "placeholder": "Código",
                "onEndEdit": [{"target": "target", "call": "UiTarget.Say"}, {"target": "target", "call": "UiTarget.Say", "arg": "fixed"}]}]},
            {"id": "target", "name": "Target", "components": [{"kind": "UiTarget"}]}]})");
        frames(1);
    }
    InputField& field() { return component<InputField>("Code"); }
};

TEST_F(InputFieldTest, TypingSetsTheTextThenCallsTheEndOfEditBindings) {
    EXPECT_TRUE(field().type("Rua 7"));
    EXPECT_EQ(field().text, "Rua 7");
    // The binding without an argument receives the typed text; the other keeps its own "fixed".
    EXPECT_THAT(UiTarget::calls, ElementsAre("Say Rua 7", "Say fixed"));
}

TEST_F(InputFieldTest, TypingDoesNothingWhenTheFieldIsHiddenOrSwitchedOff) {
    field().setEnabled(false);
    EXPECT_FALSE(field().type("x"));
    // Switched on again, so that being hidden is the only thing that can refuse the next typing.
    field().setEnabled(true);
    object("Code").setActive(false);
    EXPECT_FALSE(field().type("y"));
    EXPECT_EQ(field().text, "old");
    EXPECT_THAT(UiTarget::calls, IsEmpty());
}

}  // namespace
