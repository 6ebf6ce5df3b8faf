// The frame loop and scene services: hook order, lifecycles, templates, destruction, searches, loads.
#include "platform/core/Engine.h"

#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Records every hook it receives as "label.hook"; `script` adds behaviour to any hook.
class Probe : public Component {
public:
    // The part of a log entry before the dot. It must hold no dot itself, because `only` splits
    // each entry at the first one.
    std::string label;
    ObjectRef other;
    // The scene text gives an object id here as well; the handle ends up at the Probe on that
    // object.
    Ref<Probe> peer;
    int number = 0;

    // Static, so it is shared by every probe and outlives each engine and each test. Tests clear
    // it before the stretch they want to check.
    inline static std::vector<std::string> log;
    // Also shared by every probe, so a script has to test the label and the hook itself. Scripts
    // often capture a test's locals by reference and must not be called once those are gone.
    inline static std::function<void(Probe&, std::string_view hook)> script;

    void tick() { note("tick"); }

    // These names are the ones used in the scene text. Every field is optional, so an object may
    // leave out what it does not need, and "Tick" can be reached by `invoke` or by a button's
    // call.
    static void describe(ComponentType<Probe>& type) {
        type.field("label", &Probe::label).setOptional();
        type.field("other", &Probe::other).setOptional();
        type.field("peer", &Probe::peer).setOptional();
        type.field("number", &Probe::number).setOptional();
        type.operation("Tick", &Probe::tick);
    }

protected:
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override { note("physics"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onSceneLoaded(int buildIndex) override { note("loaded" + std::to_string(buildIndex)); }

private:
    // The entry is written before the script runs, so whatever the script sets off is logged after
    // the hook that caused it: a copy spawned in "spawner.start" logs "car.create" behind it.
    void note(const std::string& hook) {
        log.push_back(label + "." + hook);
        if (script) script(*this, hook);
    }
};

// The log entries whose hook is one of `hooks`.
std::vector<std::string> only(std::initializer_list<std::string_view> hooks) {
    std::vector<std::string> out;
    for (const std::string& e : Probe::log) {
        // Cuts "A.loaded0" down to "loaded0", and the whole rest must match a wanted hook. An
        // entry without a dot would be compared entire, since npos + 1 wraps round to 0.
        const std::string_view hook = std::string_view(e).substr(e.find('.') + 1);
        if (std::find(hooks.begin(), hooks.end(), hook) != hooks.end()) out.push_back(e);
    }
    return out;
}

// Counts exact entries, label included, and gives 0 for a hook that did not run. It covers only
// what was logged since the last clear.
long times(const std::string& entry) { return std::count(Probe::log.begin(), Probe::log.end(), entry); }

// One scene object with a probe labelled like its name.
std::string probeObject(const std::string& name, const std::string& extra = "", const std::string& fields = "") {
    // `extra` lands in the object after its name and `fields` in the component after its label.
    // Both are pasted in as they are, so each must start with its own comma, as in `, "tag":
    // "Enemy"`, or the JSON breaks.
    return R"({"id": ")" + name + R"(", "name": ")" + name + "\"" + extra + R"(, "components": [{"kind": "EngineProbe", "label": ")" +
           name + "\"" + fields + "}]}";
}

// The build index comes back in the log through the scene-loaded hook: 0 gives "A.loaded0" and 2
// gives "Fresh.loaded2".
std::string sceneOf(const std::vector<std::string>& objects, int buildIndex = 0) {
    std::string list;
    for (const std::string& o : objects) list += (list.empty() ? "" : ", ") + o;
    return R"({"buildIndex": )" + std::to_string(buildIndex) + R"(, "objects": [)" + list + "]}";
}

// Logs ".seq" as soon as it is started and ".resumed" one frame later. The probe is held by
// reference across the wait, so it must still be alive when the sequence goes on.
Sequence markThenResumeNextFrame(Probe& p) {
    Probe::log.push_back(p.label + ".seq");
    co_await Component::nextFrame();
    Probe::log.push_back(p.label + ".resumed");
}

class EngineTest : public EngineFixture {
protected:
    // The log and script are static and may carry over from the test before, so both are reset
    // here. The kind name registered must match the "EngineProbe" written in the scene texts.
    EngineTest() {
        ComponentRegistry::global().add<Probe>("EngineProbe");
        Probe::log.clear();
        Probe::script = nullptr;
    }
    // This runs before the base fixture is torn down. A hook fired during that teardown would
    // otherwise call a script whose captured locals died with the test body.
    ~EngineTest() override { Probe::script = nullptr; }

    // Reads 1 during the first frame after a load, so scripts that compare it with 2 or 3 act in
    // the second or third frame.
    uint64_t frame() const { return engine->time().frameCount; }
};

// ---- the frame ----------------------------------------------------------------------

TEST_F(EngineTest, AFrameRunsStartPhysicsFrameSequencesDelayedCallsLateThenDestruction) {
    frameTime = 0.02f;  // one physics step a frame
    loadScene("s", sceneOf({probeObject("A"), probeObject("B")}));
    // Both probes start a sequence and a delayed call in frame 1. The delay equals one frame of
    // 0.02 s, so the call falls due in frame 2, the same frame in which the sequence resumes, and
    // their order can be compared.
    Probe::script = [this](Probe& p, std::string_view hook) {
        if (hook == "start") {
            p.startSequence(markThenResumeNextFrame(p));
            p.invoke("Tick", 0.02f);
        }
        // Asked for in A's late hook, before B's has run. B.late must still come ahead of
        // A.disable and A.destroy.
        if (hook == "late" && p.label == "A" && frame() == 2) engine->destroy(p.objectRef());
    };
    // Loading goes through the scene once per hook: all creations, then all enables, then all
    // scene-loaded hooks. No start hook runs until the first frame.
    EXPECT_THAT(Probe::log, ElementsAre("A.create", "B.create", "A.enable", "B.enable", "A.loaded0", "B.loaded0"));
    Probe::log.clear();

    frames(1);
    EXPECT_THAT(Probe::log,
                ElementsAre("A.start", "A.seq", "B.start", "B.seq", "A.physics", "B.physics", "A.frame", "B.frame", "A.late", "B.late"));
    Probe::log.clear();

    frames(1);
    // Start hooks are gone from the second frame. Sequences resume after the frame hooks, delayed
    // calls follow them, and late hooks come after both; only then is A disabled and destroyed.
    EXPECT_THAT(Probe::log, ElementsAre("A.physics", "B.physics", "A.frame", "B.frame", "A.resumed", "B.resumed", "A.tick", "B.tick",
                                        "A.late", "B.late", "A.disable", "A.destroy"));
}

TEST_F(EngineTest, OneSecondHoldsFiftyPhysicsStepsAtAnyFrameRate) {
    addScene("s", sceneOf({probeObject("A")}));
    for (int fps : {10, 30, 50, 60, 144}) {
        // Each rate needs a fresh run, because the step count is expected to be exactly 50 and so
        // has to begin at zero.
        restart();
        ASSERT_TRUE(engine->loadSceneNow("s"));
        Probe::log.clear();
        // Steps last 0.02 s. At 10 fps one frame of 0.1 s has to hold five of them, while at 144
        // fps only about one frame in three gets a step; both add up to 50 in a second.
        frameTime = 1.0f / float(fps);
        frames(fps);
        EXPECT_EQ(times("A.physics"), 50) << fps << " fps";
        EXPECT_EQ(engine->time().fixedStepCount, 50u) << fps << " fps";
    }
}

TEST_F(EngineTest, AKeyIsDownOnlyInTheFrameAfterItsPress) {
    loadScene("s", sceneOf({probeObject("A")}));
    std::vector<uint64_t> downInFrame, downInLate;
    Probe::script = [&](Probe& p, std::string_view hook) {
        if (hook == "frame" && p.input().keyDown("e")) downInFrame.push_back(frame());
        if (hook == "late" && p.input().keyDown("e")) downInLate.push_back(frame());
        // This press comes after the same hook has asked about the key, but the late hook of frame
        // 3 asks again afterwards. It must still read the key as up there, so that both hooks
        // agree on frame 4.
        if (hook == "frame" && frame() == 3) p.input().pressKey("e");  // a press during a frame
    };
    engine->input().pressKey("e");  // a press between frames
    frames(6);
    // The press made before the first frame shows in frame 1, the one made in frame 3 shows in
    // frame 4, and neither lasts into a second frame.
    EXPECT_THAT(downInFrame, ElementsAre(1, 4));
    EXPECT_THAT(downInLate, ElementsAre(1, 4));
}

// ---- lifecycles -----------------------------------------------------------------------

TEST_F(EngineTest, LoadingRunsEveryCreationHookBeforeAnyStartHookWithFieldsInPlace) {
    std::vector<std::string> seenAtCreation;
    Probe::script = [&](Probe& p, std::string_view hook) {
        // A creation hook sees every object and every field of the scene already in place.
        if (hook == "create" && p.label == "A") seenAtCreation.push_back(p.peer ? p.peer->label : "(none)");
    };
    // A is created before C and refers forward to it, so its creation hook can read C's label only
    // if all fields were filled in first. B has no probe and leaves no entry in the log.
    loadScene("s",
              sceneOf({probeObject("A", "", R"(, "peer": "C")"), R"({"id": "B", "name": "B", "children": [)" + probeObject("C") + "]}"}));
    EXPECT_THAT(seenAtCreation, ElementsAre("C"));
    EXPECT_THAT(only({"create", "start"}), ElementsAre("A.create", "C.create"));
    frames(1);
    EXPECT_THAT(only({"create", "start", "frame"}), ElementsAre("A.create", "C.create", "A.start", "C.start", "A.frame", "C.frame"));
}

TEST_F(EngineTest, AStartHookRunsOnceInAComponentsLife) {
    loadScene("s", sceneOf({probeObject("A")}));
    SceneObject& a = object("A");
    // The reference is kept through the switching below. That works because turning an object or a
    // component off does not destroy it.
    Probe& probe = component<Probe>("A");
    frames(1);
    a.setActive(false);
    frames(2);
    a.setActive(true);
    frames(2);
    probe.setEnabled(false);
    frames(1);
    probe.setEnabled(true);
    frames(1);
    EXPECT_EQ(times("A.create"), 1);
    EXPECT_EQ(times("A.start"), 1);
    // The first enable comes from the load. `setActive` and `setEnabled` then each add one disable
    // and one enable, while create and start stay at one.
    EXPECT_THAT(only({"enable", "disable"}), ElementsAre("A.enable", "A.disable", "A.enable", "A.disable", "A.enable"));
    EXPECT_EQ(times("A.frame"), 4) << "two frames inactive and one disabled out of seven";
}

// Three ways to be off are compared: Off is a disabled component on an active object, Hidden sits
// on an inactive object, and Child is switched off only through its parent.
TEST_F(EngineTest, HooksRunOnlyForEnabledComponentsOnObjectsActiveInTheHierarchy) {
    loadScene("s",
              sceneOf({probeObject("On"), probeObject("Off", "", R"(, "enabled": false)"), probeObject("Hidden", R"(, "active": false)"),
                       R"({"id": "P", "name": "Parent", "active": false, "children": [)" + probeObject("Child") + "]}"}));
    frames(3);
    struct Row {
        const char* label;
        bool runs;
    };
    const Row rows[] = {{"On", true}, {"Off", false}, {"Hidden", false}, {"Child", false}};
    for (const Row& r : rows)
        for (const char* hook : {".start", ".physics", ".frame", ".late"})
            EXPECT_EQ(times(r.label + std::string(hook)) > 0, r.runs) << r.label << hook;
    EXPECT_EQ(times("Hidden.create"), 0) << "an inactive object is not created";
    EXPECT_EQ(times("Child.create"), 0) << "nor is the child of an inactive parent";

    // Switched on, each starts in the next frame and then runs its hooks.
    Probe::log.clear();
    object("Off").getComponent<Probe>()->setEnabled(true);
    object("Hidden").setActive(true);
    object("Parent").setActive(true);
    // Both creation hooks run inside `setActive`, before any frame. Off is not in the list, since
    // enabling a component on an object that was active all along does not create it again.
    EXPECT_THAT(only({"create"}), ElementsAre("Hidden.create", "Child.create"));
    frames(1);
    // Switching on does not call the start hook directly; it waits for the next frame and still
    // comes before that probe's first frame hook.
    EXPECT_THAT(only({"start"}), ElementsAre("Off.start", "Hidden.start", "Child.start"));
    EXPECT_THAT(only({"frame"}), ElementsAre("On.frame", "Off.frame", "Hidden.frame", "Child.frame"));
}

// ---- templates ----------------------------------------------------------------------------

// A spawner and a template car whose references point inside its own tree (and one outside).
const char* const TemplateScene = R"({"objects": [
    {"id": "spawner", "name": "Spawner", "components": [{"kind": "EngineProbe", "label": "spawner", "other": "car-t"}]},
    {"id": "world", "name": "World"}],
  "templates": [
    {"id": "car-t", "name": "Car", "tag": "Car", "position": [5, 0, 0], "components": [
        {"kind": "EngineProbe", "label": "car", "other": "car-t-wheel", "peer": "car-t-wheel", "number": 1},
        {"kind": "Button", "onClick": [{"target": "car-t-wheel", "call": "EngineProbe.Tick"}]}],
     "children": [{"id": "car-t-wheel", "name": "Wheel", "components": [{"kind": "EngineProbe", "label": "wheel", "other": "world"}]}]}]})";

// In the "start" case the copy joins the current frame and gets two frame hooks in two frames. In
// the "frame" case it is created during frame 1 but gets its first frame hook in frame 2, after
// its start, so it has only one.
TEST_F(EngineTest, ACopyFromATemplateIsCreatedAtOnceAndStartsBeforeItsFirstFrame) {
    struct Case {
        const char* spawnIn;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"start",
         {"spawner.start", "car.create", "wheel.create", "car.start", "wheel.start", "spawner.frame", "car.frame", "wheel.frame",
          "spawner.frame", "car.frame", "wheel.frame"}},
        {"frame",
         {"spawner.start", "spawner.frame", "car.create", "wheel.create", "car.start", "wheel.start", "spawner.frame", "car.frame",
          "wheel.frame"}},
    };
    addScene("t", TemplateScene);
    for (const Case& c : cases) {
        restart();
        ASSERT_TRUE(engine->loadSceneNow("t"));
        Probe::log.clear();
        int numberAtStart = -1;
        // The spawner's frame hook runs in both frames, so without this flag the "frame" case
        // would make two copies.
        bool spawned = false;
        Probe::script = [&](Probe& p, std::string_view hook) {
            if (p.label == "spawner" && hook == c.spawnIn && !spawned) {
                spawned = true;
                // `other` points at the template "car-t" itself. The creation hooks of the whole
                // copy have already run when `instantiate` returns.
                SceneObject* copy = engine->instantiate(*p.other, Vec3{1, 2, 3});
                // The template holds 1, so reading 7 in the start hook proves that the creator's
                // change came in time.
                copy->getComponent<Probe>()->number = 7;  // set by the creator before the copy starts
            }
            if (p.label == "car" && hook == "start") numberAtStart = p.number;
        };
        frames(2);
        EXPECT_THAT(only({"create", "start", "frame"}), ElementsAreArray(c.expected)) << "spawned in the " << c.spawnIn << " hook";
        EXPECT_EQ(numberAtStart, 7) << c.spawnIn;
    }
}

TEST_F(EngineTest, ReferencesInsideATemplatePointAtTheCopy) {
    loadScene("t", TemplateScene);
    const SceneObject* templ = nullptr;
    // Searches skip templates, so the test goes through the full object list to reach one.
    for (SceneObject* o : engine->allObjects())
        if (o->isTemplate() && o->name() == "Car") templ = o;
    ASSERT_NE(templ, nullptr);

    SceneObject* copy = engine->instantiate(*templ, Vec3{1, 2, 3});
    ASSERT_NE(copy, nullptr);
    SceneObject* wheel = copy->findChild("Wheel");
    ASSERT_NE(wheel, nullptr);
    ASSERT_FALSE(wheel->isTemplate());
    const Probe& car = *copy->getComponent<Probe>();
    // These compare addresses because the template's wheel and the copied wheel share a name and a
    // label. Only the pointer shows which of the two a reference leads to.
    EXPECT_EQ(car.other.get(), wheel);
    EXPECT_EQ(car.peer.get(), wheel->getComponent<Probe>());
    EXPECT_EQ(car.number, 1) << "plain fields are copied";
    EXPECT_EQ(copy->getComponent<Button>()->onClick.at(0).target.get(), wheel);
    EXPECT_EQ(wheel->getComponent<Probe>()->other.get(), &object("World")) << "a reference out of the template is kept";
    // The position passed in replaces the template's own (5, 0, 0); the tag is taken over
    // unchanged.
    EXPECT_EQ(copy->position(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->tag(), "Car");

    Probe::log.clear();
    copy->getComponent<Button>()->click();
    // One entry means one call. The label alone could not tell the copy's wheel from the
    // template's, which is why the button's target is checked by address above.
    EXPECT_THAT(Probe::log, ElementsAre("wheel.tick"));
}

TEST_F(EngineTest, TemplatesNeverRunHooksAndAreNeverFound) {
    loadScene("t", TemplateScene);
    frames(3);
    EXPECT_THAT(only({"create", "start", "frame"}),
                ElementsAre("spawner.create", "spawner.start", "spawner.frame", "spawner.frame", "spawner.frame"));
    EXPECT_THAT(engine->findObjectsWithTag("Car"), IsEmpty());
    EXPECT_EQ(engine->findObjectWithTag("Car"), nullptr);
    EXPECT_EQ(engine->findByPath("Car"), nullptr);
    EXPECT_EQ(engine->findByPath("#car-t"), nullptr);
    EXPECT_EQ(engine->findById("car-t-wheel"), nullptr);
    // Passing true counts inactive objects too, which shows that a template is left out for being
    // a template and not merely for being inactive.
    EXPECT_EQ(engine->findComponents<Probe>(true).size(), 1u) << "only the spawner's, even counting inactive objects";
    EXPECT_EQ(engine->findComponents<Button>(true).size(), 0u);

    // The template can still be reached through a handle. Its copy is an ordinary object, found by
    // tag and by path at once, with no frame in between.
    SceneObject* copy = engine->instantiate(*component<Probe>("Spawner").other);
    EXPECT_THAT(engine->findObjectsWithTag("Car"), ElementsAre(copy));
    EXPECT_EQ(engine->findByPath("Car/Wheel"), copy->findChild("Wheel"));
}

// ---- destruction ------------------------------------------------------------------------------

TEST_F(EngineTest, DestructionWaitsForTheEndOfTheFrameThenEmptiesEveryHandle) {
    loadScene("s", sceneOf({probeObject("A", "", R"(, "other": "B")"),
                            R"({"id": "B", "name": "B", "components": [{"kind": "EngineProbe", "label": "B"}], "children": [)" +
                                probeObject("C") + "]}"}));
    frames(1);
    // The handles are taken while the objects can still be looked up by path; afterwards they are
    // the means of telling that the objects are gone.
    const ObjectRef b = object("B").ref();
    const ObjectRef c = object("B/C").ref();
    const Ref<Probe> bProbe = &component<Probe>("B");
    bool aliveInLateHook = false;
    Probe::script = [&](Probe& p, std::string_view hook) {
        if (p.label == "A" && hook == "frame") engine->destroy(p.other);
        // Runs after the destroy call of the same frame. Both the object and its child must still
        // be reachable here.
        if (p.label == "A" && hook == "late") aliveInLateHook = bool(b) && bool(c);
    };
    Probe::log.clear();
    frames(1);
    EXPECT_TRUE(aliveInLateHook);
    const std::vector<std::string> log = only({"late", "destroy"});
    ASSERT_EQ(log.size(), 5u);
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 3), ElementsAre("A.late", "B.late", "C.late"))
        << "every late-frame hook runs before anything is destroyed";
    // The order between parent and child is left open; only their place after all late hooks is
    // checked.
    EXPECT_THAT(std::vector<std::string>(log.begin() + 3, log.end()), ::testing::UnorderedElementsAre("B.destroy", "C.destroy"));
    EXPECT_FALSE(b);
    EXPECT_FALSE(c) << "children go with their parent";
    EXPECT_FALSE(bProbe);
    EXPECT_EQ(engine->findByPath("B"), nullptr);

    // Without this, A's frame hook would call `destroy` again in the frames below, now with an
    // empty handle.
    Probe::script = nullptr;
    Probe::log.clear();
    frames(2);
    EXPECT_EQ(times("A.frame"), 2);
    // `rfind("A.", 0)` gives 0 only when the entry starts with "A.", so an entry from B or C fails
    // here.
    for (const std::string& e : Probe::log) EXPECT_EQ(e.rfind("A.", 0), 0u) << e << ": a destroyed component got a hook";
}

TEST_F(EngineTest, DestroyWithADelayWaitsThatLong) {
    loadScene("s", sceneOf({R"({"id": "B", "name": "B", "children": [)" + probeObject("C") + "]}"}));
    const ObjectRef b = object("B").ref();
    const ObjectRef c = object("B/C").ref();
    engine->destroy(b, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, just short of the half second, so both handles must
    // still hold. The next frame completes it.
    frames(29);
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
    frames(1);  // 30 frames of 1/60 s
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(times("C.destroy"), 1);
}

// ---- searches -------------------------------------------------------------------------------

TEST_F(EngineTest, SearchesReturnActiveObjectsInCreationOrder) {
    loadScene("s",
              sceneOf({probeObject("E1", R"(, "tag": "Enemy")"), probeObject("E2", R"(, "tag": "Enemy", "active": false)"),
                       probeObject("Friend", R"(, "tag": "Friend")"),
                       R"({"id": "H", "name": "Holder", "active": false, "children": [)" + probeObject("E3", R"(, "tag": "Enemy")") + "]}",
                       probeObject("E4", R"(, "tag": "Enemy")")}));
    const auto names = [](const std::vector<SceneObject*>& objects) {
        std::vector<std::string> out;
        for (const SceneObject* o : objects) out.push_back(o->name());
        return out;
    };
    const auto probeLabels = [this](bool includeInactive) {
        std::vector<std::string> out;
        for (const Probe* p : engine->findComponents<Probe>(includeInactive)) out.push_back(p->label);
        return out;
    };
    // E2 is inactive itself and E3 only through its parent, yet both are passed over. The single
    // search returns the first entry of this same order.
    EXPECT_THAT(names(engine->findObjectsWithTag("Enemy")), ElementsAre("E1", "E4"));
    EXPECT_EQ(engine->findObjectWithTag("Enemy"), &object("E1"));
    EXPECT_THAT(probeLabels(false), ElementsAre("E1", "Friend", "E4"));
    EXPECT_THAT(probeLabels(true), ElementsAre("E1", "E2", "Friend", "E3", "E4"));

    // A new object comes last even when it takes the place the first one left.
    engine->destroy(object("E1").ref());
    // Destruction waits for the end of a frame, so E1's place is not free until this has run.
    frames(1);
    SceneObject& late = engine->createObject("Late");
    late.setTag("Enemy");
    late.addComponent<Probe>().label = "Late";
    // E2 and E3 become active after Late was made and still come before it: the order follows
    // creation, not activation.
    object("E2").setActive(true);
    object("Holder").setActive(true);
    EXPECT_THAT(names(engine->findObjectsWithTag("Enemy")), ElementsAre("E2", "E3", "E4", "Late"));
    EXPECT_THAT(probeLabels(false), ElementsAre("E2", "Friend", "E3", "E4", "Late"));
}

// Destroying one child, a component, then the parent with the rest, across frames that compact
// the engine's lists between them: the parent's children and every search stay exact.
TEST_F(EngineTest, DestroyedChildrenAndComponentsLeaveTheChildListsAndSearchesExact) {
    std::string kids;
    for (int i = 0; i < 6; ++i) kids += (i ? ", " : "") + probeObject("K" + std::to_string(i));
    loadScene("s", sceneOf({probeObject("First"), R"({"id": "H", "name": "H", "children": [)" + kids + "]}", probeObject("Last")}));
    // Looks up H afresh on each call, so it may be used only while H can still be found. A handle
    // left behind in the child list would show as "(empty)".
    const auto childNames = [this] {
        std::vector<std::string> out;
        for (const ObjectRef& c : object("H").children()) out.push_back(c.get() ? c.get()->name() : "(empty)");
        return out;
    };
    const auto probeLabels = [this] {
        std::vector<std::string> out;
        for (const Probe* p : engine->findComponents<Probe>(true)) out.push_back(p->label);
        return out;
    };
    frames(1);
    engine->destroy(object("H/K2").ref());
    frames(1);
    EXPECT_THAT(childNames(), ElementsAre("K0", "K1", "K3", "K4", "K5"));
    // Removes the probe alone. K3 stays as an object under H but drops out of the component
    // search.
    engine->destroyComponent(component<Probe>("H/K3"));
    SceneObject& made = engine->createObject("Made", object("H").ref());
    made.addComponent<Probe>().label = "Made";
    frames(1);
    // Made comes after Last although it sits under H, because the order goes by creation and not
    // by the tree.
    EXPECT_THAT(probeLabels(), ElementsAre("First", "K0", "K1", "K4", "K5", "Last", "Made"));

    std::vector<std::vector<std::string>> seenWhileGoing;
    // Reads the parent's list from inside the destroy hook of K4, in the midst of the teardown of
    // H and its children.
    Probe::script = [&](Probe& p, std::string_view hook) {
        if (hook == "destroy" && p.label == "K4") seenWhileGoing.push_back(childNames());
    };
    engine->destroy(object("H").ref());
    frames(1);
    Probe::script = nullptr;
    ASSERT_EQ(seenWhileGoing.size(), 1u);
    // Only K4 itself is counted, exactly once. Whether its siblings are still listed at that
    // moment is left open.
    EXPECT_EQ(std::count(seenWhileGoing[0].begin(), seenWhileGoing[0].end(), "K4"), 1) << "a child is its parent's while it goes";
    EXPECT_EQ(engine->findByPath("H"), nullptr);
    EXPECT_THAT(probeLabels(), ElementsAre("First", "Last"));

    engine->destroy(object("First").ref());
    // After is made while First is still waiting to be destroyed, so the clean-up has to drop the
    // old entry and keep the new one in the same frame.
    engine->createObject("After").addComponent<Probe>().label = "After";
    frames(1);
    EXPECT_THAT(probeLabels(), ElementsAre("Last", "After"));
}

// ---- scene loads -----------------------------------------------------------------------------

TEST_F(EngineTest, ObjectsKeptAcrossALoadSurviveItAndEverythingElseGoes) {
    addScene("two", sceneOf({probeObject("Fresh")}, 2));
    loadScene("one", sceneOf({R"({"id": "K", "name": "Keeper", "components": [{"kind": "EngineProbe", "label": "keeper"}], "children": [)" +
                                  probeObject("Kid") + ", " + probeObject("Nap") + "]}",
                              probeObject("Temp")},
                             1));
    frames(1);
    // Called on a child, yet it holds for the whole tree up to Keeper. Marking only Kid could not
    // work while its parent went with the old scene.
    object("Keeper/Kid").keepAcrossLoads();  // keeps its whole tree
    // Nap is kept too, but being inactive it adds neither a late nor a scene-loaded entry below. A
    // "Nap.destroy" entry would mean it was lost.
    object("Keeper/Nap").setActive(false);
    const ObjectRef keeper = object("Keeper").ref(), kid = object("Keeper/Kid").ref(), temp = object("Temp").ref();
    bool tempStillThere = false;
    Probe::script = [&](Probe& p, std::string_view hook) {
        // Asks for the load in the middle of frame 2. Temp still gets its late hook in that frame,
        // and the swap follows.
        if (p.label == "keeper" && hook == "frame" && frame() == 2) engine->loadScene("two");
        if (p.label == "Temp" && hook == "late") tempStillThere = true;
    };
    Probe::log.clear();
    frames(1);
    EXPECT_TRUE(tempStillThere) << "the load waits for the end of the frame";
    // The old scene is destroyed before the new one is created, and the scene-loaded hook comes
    // last. It reaches kept probes as well as new ones.
    EXPECT_THAT(only({"late", "destroy", "create", "loaded2"}),
                ElementsAre("keeper.late", "Kid.late", "Temp.late", "Temp.destroy", "Fresh.create", "keeper.loaded2", "Kid.loaded2",
                            "Fresh.loaded2"));
    EXPECT_FALSE(temp);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(kid);
    EXPECT_EQ(engine->sceneName(), "two");
    EXPECT_EQ(engine->sceneBuildIndex(), 2);

    Probe::log.clear();
    frames(1);
    EXPECT_THAT(only({"start"}), ElementsAre("Fresh.start")) << "kept components do not start again";
}

TEST_F(EngineTest, ARefusedSceneLeavesTheCurrentOneInPlace) {
    loadScene("one", sceneOf({probeObject("A")}, 1));
    addScene("broken", R"({"objects": [{"id": "x"}]})");
    // The call only queues the load, so the refusal shows up as a logged error during the next
    // frame.
    engine->loadScene("broken");
    frames(1);
    EXPECT_FALSE(loggedErrors().empty());
    EXPECT_EQ(engine->sceneName(), "one");
    EXPECT_NE(engine->findByPath("A"), nullptr);
    // The scene has to be refused before anything of the current one is torn down; otherwise A
    // would already have had its destroy hook.
    EXPECT_EQ(times("A.destroy"), 0);
}

}  // namespace
