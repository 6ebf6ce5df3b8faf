// Object and component handles: generation checks, and reaching through an empty one.
#include "platform/core/Handles.h"

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records each hook it gets and, on the object named "First", reaches through a handle in the hook
// chosen by `reachIn`. An empty `reachIn` matches no hook, so nothing is reached.
class Reacher : public Component {
public:
    ObjectRef target;
    Ref<Reacher> peer;

    // The hook in which "First" reaches through its handles, and every hook that ran.
    inline static std::string reachIn;
    inline static std::vector<std::string> ran;

    // The name is read before anything is added to the list, so a throw from an empty handle
    // leaves no entry behind.
    void reach() { ran.push_back(target->name()); }

    static void describe(ComponentType<Reacher>& type) {
        type.field("target", &Reacher::target).setOptional();
        type.field("peer", &Reacher::peer).setOptional();
        type.operation("Reach", &Reacher::reach);
    }

protected:
    void onPhysicsStep() override { run("physics"); }
    void onFrame() override { run("frame"); }
    void onLateFrame() override { run("late"); }

private:
    void run(const std::string& hook) {
        // Logged before the reach, so a hook that goes on to throw is still seen to have run.
        ran.push_back(object().name() + "." + hook);
        if (object().name() != "First" || hook != reachIn) return;
        // The late hook goes through the component handle and the other two through the object
        // handle, which gives the two different endings of the error text.
        if (hook == "late")
            ran.push_back(peer->object().name());
        else
            reach();
    }
};

class HandlesTest : public EngineFixture {
protected:
    // Both statics outlive a test, and a leftover `reachIn` would make the next one reach unasked.
    HandlesTest() {
        ComponentRegistry::global().add<Reacher>("HandleReacher");
        Reacher::reachIn.clear();
        Reacher::ran.clear();
    }
};

TEST_F(HandlesTest, AHandleReadsEmptyOnceItsTargetIsDestroyedEvenWhenItsPlaceIsReused) {
    SceneObject& first = engine->createObject("First");
    Reacher& firstReacher = first.addComponent<Reacher>();
    const ObjectRef objectRef = first.ref();
    const ComponentRef componentRef = &firstReacher;
    const Ref<Reacher> typedRef = &firstReacher;
    EXPECT_EQ(objectRef.get(), &first);
    EXPECT_EQ(componentRef.get(), &firstReacher);
    EXPECT_EQ(typedRef.get(), &firstReacher);
    EXPECT_EQ(ObjectRef(&first), objectRef);

    engine->destroy(objectRef);
    frames(1);
    // Made right after the first pair is gone, so it may take the same place. The old handles must
    // still read empty and must not equal handles to the new pair.
    SceneObject& second = engine->createObject("Second");
    Reacher& secondReacher = second.addComponent<Reacher>();
    EXPECT_TRUE(objectRef.empty());
    EXPECT_EQ(componentRef.get(), nullptr);
    EXPECT_EQ(typedRef.get(), nullptr);
    EXPECT_FALSE(objectRef == second.ref());
    EXPECT_FALSE(componentRef == ComponentRef(&secondReacher));
    EXPECT_TRUE(ObjectRef().empty());
    EXPECT_TRUE(ObjectRef(nullptr).empty());
    EXPECT_THROW((void)objectRef->name(), EmptyHandleError);
    // The arrow itself throws, before the member is read, so no access is made through a null
    // pointer.
    EXPECT_THROW((void)typedRef->target, EmptyHandleError);
}

TEST_F(HandlesTest, ReachingThroughAnEmptyHandleIsALoggedErrorAndTheFrameGoesOn) {
    struct Case {
        const char* hook;
        const char* error;
    };
    const Case cases[] = {
        {"physics", "First: HandleReacher: physics-step hook failed: reference to a missing or destroyed object"},
        {"frame", "First: HandleReacher: frame hook failed: reference to a missing or destroyed object"},
        {"late", "First: HandleReacher: late-frame hook failed: reference to a missing or destroyed component"},
    };
    // The id "gone" serves both fields: `target` becomes a handle to the object and `peer` one to
    // its Reacher.
    addScene("s", R"({"objects": [
        {"id": "first", "name": "First", "components": [{"kind": "HandleReacher", "target": "gone", "peer": "gone"}]},
        {"id": "second", "name": "Second", "components": [{"kind": "HandleReacher"}]},
        {"id": "gone", "name": "Gone", "components": [{"kind": "HandleReacher"}]}]})");
    frameTime = 0.02f;  // one physics step a frame
    for (const Case& c : cases) {
        restart();
        ASSERT_TRUE(engine->loadSceneNow("s"));
        frames(1);
        engine->destroy(object("Gone").ref());
        // Gone is destroyed only at the end of this frame, so First's handles turn empty from the
        // next one on.
        frames(1);
        const size_t errorsBefore = loggedErrors().size();
        Reacher::reachIn = c.hook;
        // In later rounds `reachIn` still names the previous hook during the two frames above.
        // Gone is alive in their hooks, so those reaches succeed and merely add names, which this
        // clears away.
        Reacher::ran.clear();
        frames(1);
        // All six entries must be there: the failing hook stops neither Second's turn nor First's
        // own later hooks.
        EXPECT_THAT(Reacher::ran,
                    ElementsAre("First.physics", "Second.physics", "First.frame", "Second.frame", "First.late", "Second.late"))
            << "reaching in the " << c.hook << " hook";
        ASSERT_EQ(loggedErrors().size(), errorsBefore + 1) << c.hook;
        EXPECT_EQ(loggedErrors().back(), c.error);
    }

    // An operation called by name (a button, a delayed call, a script) is guarded the same way.
    const size_t errorsBefore = loggedErrors().size();
    // The result is true although the operation throws inside. The failure shows only in the error
    // log.
    EXPECT_TRUE(engine->callOperation(component<Reacher>("First"), "Reach"));
    ASSERT_EQ(loggedErrors().size(), errorsBefore + 1);
    EXPECT_THAT(loggedErrors().back(), HasSubstr("First: HandleReacher: Reach failed"));
}

}  // namespace
