// Buttons: what a click calls, in which order, and when it does nothing.
#include "platform/ui/Button.h"

#include "support/EngineFixture.h"
#include "UiTarget.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives one Button through both of its ways of calling out: bindings written in the scene's
// onClick and listeners added from code. The constructor loads a scene whose five bindings call
// one UiTarget, and both routes append to the shared UiTarget::calls, so a single list tells what
// ran and in which order. Listeners are owned by separate objects, so that one can be destroyed
// while the other stays.
class ButtonTest : public EngineFixture {
protected:
    ButtonTest() {
        UiTarget::registerKind();
        loadScene("s", R"({"objects": [
            {"id": "panel", "name": "Panel", "children": [
                {"id": "ok", "name": "Ok", "components": [{"kind": "Button", "label": "Ok", "onClick": [
                    {"target": "target", "call": "UiTarget.Hit"},
                    {"target": "target", "call": "UiTarget.Count", "arg": 3},
                    {"target": "target", "call": "UiTarget.Amount", "arg": 2.5},
                    {"target": "target", "call": "UiTarget.Say", "arg": "oi"},
                    {"target": "target", "call": "UiTarget.Pick", "arg": "panel"}]}]}]},
            {"id": "target", "name": "Target", "components": [{"kind": "UiTarget"}]},
            {"id": "l1", "name": "Listener1", "components": [{"kind": "UiTarget"}]},
            {"id": "l2", "name": "Listener2", "components": [{"kind": "UiTarget"}]}]})");
        frames(1);
    }
    Button& ok() { return component<Button>("Panel/Ok"); }
    // The listener is tied to the component on `owner`, not to the button. It captures the name by
    // value because it runs after this call has returned.
    void listenAs(const std::string& owner) {
        ok().addListener(component<UiTarget>(owner), [owner] { UiTarget::calls.push_back(owner + " heard"); });
    }
};

TEST_F(ButtonTest, AClickCallsTheSceneBindingsWithTheirArgumentsThenTheCodeListeners) {
    listenAs("Listener1");
    listenAs("Listener2");
    EXPECT_TRUE(ok().click());
    // The scene gives Pick the id "panel", yet the call records the object's name, "Panel": the id
    // is resolved before the operation gets it.
    EXPECT_THAT(UiTarget::calls, ElementsAre("Hit", "Count 3", "Amount 2.5", "Say oi", "Pick Panel", "Listener1 heard", "Listener2 heard"));
}

TEST_F(ButtonTest, AClickDoesNothingWhenTheButtonIsSwitchedOffOrHidden) {
    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Case cases[] = {
        {"switched off", [this] { ok().setEnabled(false); }, [this] { ok().setEnabled(true); }},
        {"hidden", [this] { object("Panel/Ok").setActive(false); }, [this] { object("Panel/Ok").setActive(true); }},
        {"its panel hidden", [this] { object("Panel").setActive(false); }, [this] { object("Panel").setActive(true); }},
    };
    listenAs("Listener1");
    for (const Case& c : cases) {
        // The previous case ended with a working click, whose six entries would otherwise still be
        // in the list.
        UiTarget::calls.clear();
        c.apply();
        EXPECT_FALSE(ok().interactable()) << c.what;
        EXPECT_FALSE(ok().click()) << c.what;
        EXPECT_TRUE(engine->callOperation(ok(), "click")) << c.what;  // as a script or another binding would
        EXPECT_THAT(UiTarget::calls, IsEmpty()) << c.what;
        c.undo();
        EXPECT_TRUE(ok().click()) << c.what;
        // Five bindings plus the one listener.
        EXPECT_EQ(UiTarget::calls.size(), 6u) << c.what;
    }
}

TEST_F(ButtonTest, ListenersAndBindingsWhoseObjectsWereDestroyedAreDropped) {
    listenAs("Listener1");
    listenAs("Listener2");
    engine->destroy(object("Listener1").ref());
    engine->destroy(object("Target").ref());
    frames(1);
    EXPECT_TRUE(ok().click());
    EXPECT_THAT(UiTarget::calls, ElementsAre("Listener2 heard"));
    // Two listeners less the destroyed one leaves 1; the five bindings fall silent because they
    // all named Target.
    EXPECT_EQ(ok().listenerCount(), 1u);
    EXPECT_THAT(loggedErrors(), IsEmpty());
}

TEST_F(ButtonTest, AFailingListenerIsLoggedAndTheNextOneStillRuns) {
    // An empty ObjectRef points at no object, so asking for its name fails inside the listener.
    ok().addListener(component<UiTarget>("Listener1"), [] { (void)ObjectRef()->name(); });
    listenAs("Listener2");
    EXPECT_TRUE(ok().click());
    EXPECT_THAT(UiTarget::calls, ElementsAre("Hit", "Count 3", "Amount 2.5", "Say oi", "Pick Panel", "Listener2 heard"));
    ASSERT_EQ(loggedErrors().size(), 1u);
    // The log names the listener's owner and its kind, not the button that was clicked.
    EXPECT_THAT(loggedErrors()[0], ::testing::HasSubstr("Listener1: UiTarget: click listener failed"));
}

}  // namespace
