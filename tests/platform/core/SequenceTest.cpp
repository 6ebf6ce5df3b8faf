// Timed sequences: when waits and next-frame steps resume, and how sequences end.
#include "platform/core/Sequence.h"

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// The component whose sequences are under test. Sequences call mark as they go, and the tests
// compare the marks afterwards. The list is static, so it can still be read after a case has
// destroyed the component, but it also has to be cleared by hand before each case.
class Runner : public Component {
public:
    // What the sequences did, with the frame they did it in.
    inline static std::vector<std::pair<std::string, uint64_t>> marks;
    void mark(const std::string& what) { marks.emplace_back(what, time().frameCount); }

    static void describe(ComponentType<Runner>&) {}
};

// Leaves out the frame numbers, for tests where only the order of steps matters.
std::vector<std::string> markNames() {
    std::vector<std::string> out;
    for (const auto& m : Runner::marks) out.push_back(m.first);
    return out;
}

// Sets a flag when the sequence's frame is destroyed, however the sequence ends.
struct EndWitness {
    // Points to a flag in the test body, which must outlive the sequence's frame.
    bool* ended;
    ~EndWitness() { *ended = true; }
};

// Each wait starts in the frame where the last one ended, so an error in one wait would shift
// those after it.
Sequence waitRepeatedly(Runner& r, double seconds, int times) {
    for (int i = 0; i < times; ++i) {
        co_await Component::wait(seconds);
        r.mark("woke");
    }
}

Sequence stepByFrames(Runner& r) {
    r.mark("step0");
    co_await Component::nextFrame();
    r.mark("step1");
    co_await Component::nextFrame();
    r.mark("step2");
}

Sequence beforeAndAfterAWait(Runner& r, bool& ended) {
    // The witness lives in the coroutine's frame, so its destructor runs even when the sequence is
    // dropped in the middle of the wait and "after" is not reached.
    EndWitness witness{&ended};
    r.mark("before");
    co_await Component::wait(0.2);
    r.mark("after");
}

// Where a run of frames first leaves the expected rhythm ("" when it keeps it).
std::string firstMiss(const std::vector<uint64_t>& got, const std::vector<uint64_t>& want) {
    // Steps are counted from 1 and the first difference wins: frames 13, 26 against 13, 25 give
    // "step 2 came in frame 26, not 25". Lengths are compared only when the shared part agrees.
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return "step " + std::to_string(i + 1) + " came in frame " + std::to_string(got[i]) + ", not " + std::to_string(want[i]);
    if (got.size() != want.size()) return std::to_string(got.size()) + " steps, not " + std::to_string(want.size());
    return "";
}

// Switches its own object off before its first wait, so the line after that wait must not run.
Sequence deactivateThenWait(Runner& r) {
    r.object().setActive(false);
    co_await Component::nextFrame();
    r.mark("never");
}

class SequenceTest : public EngineFixture {
protected:
    SequenceTest() {
        // The scene names this kind, so it has to be registered before the scene is loaded.
        ComponentRegistry::global().add<Runner>("SequenceRunner");
        Runner::marks.clear();
        loadScene("s", R"({"objects": [{"id": "p", "name": "Parent", "children": [
            {"id": "r", "name": "Child", "components": [{"kind": "SequenceRunner"}]}]}]})");
    }
    // Looks the component up at each call, so after a restart it finds the one in the newly loaded
    // scene.
    Runner& runner() { return component<Runner>("Parent/Child"); }
};

// Waits follow one another for a minute of game time, so that small rounding errors in the frame
// time have room to add up. At 60 fps a 0.2 s wait covers 12 frames: 300 waits must wake in frames
// 13, 25 and so on up to 3601.
TEST_F(SequenceTest, AWaitResumesAfterExactlyTheFramesItCoversWithoutDrift) {
    struct Case {
        int fps;
        double seconds;
        uint64_t frames;
    };
    const Case cases[] = {{60, 0.2, 12}, {60, 1.0, 60}, {60, 0.05, 3}, {50, 0.2, 10}, {30, 0.5, 15}, {144, 0.25, 36}};
    for (const Case& c : cases) {
        restart();
        ASSERT_TRUE(engine->loadSceneNow("s"));
        Runner::marks.clear();
        frameTime = 1.0f / float(c.fps);
        // One frame runs first, so the sequence starts in frame 1; this is the 1 added to each
        // expected frame below.
        frames(1);
        const int times = int(60 / c.seconds);  // a minute of waits one after another
        runner().startSequence(waitRepeatedly(runner(), c.seconds, times));
        // The spare frame lets a last step that is one frame late still be recorded, and so be
        // reported as late rather than missing.
        frames(int(c.frames) * times + 1);
        std::vector<uint64_t> expected, got;
        for (int i = 1; i <= times; ++i) expected.push_back(1 + c.frames * i);
        for (const auto& m : Runner::marks) got.push_back(m.second);
        EXPECT_EQ(firstMiss(got, expected), "") << c.seconds << " s at " << c.fps << " fps";
    }
}

TEST_F(SequenceTest, NextFrameResumesInTheNextFrame) {
    frames(1);
    // The body runs at once up to its first wait, so "step0" carries frame 1, before another frame
    // has begun.
    runner().startSequence(stepByFrames(runner()));
    frames(3);
    EXPECT_THAT(Runner::marks, ElementsAre(std::pair<std::string, uint64_t>{"step0", 1}, std::pair<std::string, uint64_t>{"step1", 2},
                                           std::pair<std::string, uint64_t>{"step2", 3}));
}

// Each case ends the sequence from outside while it is suspended. Acting on the parent must work
// just as acting on the object itself does.
TEST_F(SequenceTest, DeactivatingOrDestroyingTheObjectEndsItsSequences) {
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"deactivate the object", [this] { object("Parent/Child").setActive(false); }},
        {"deactivate its parent", [this] { object("Parent").setActive(false); }},
        {"destroy the object", [this] { engine->destroy(object("Parent/Child").ref()); }},
        {"destroy its parent", [this] { engine->destroy(object("Parent").ref()); }},
        {"destroy the component", [this] { engine->destroyComponent(runner()); }},
    };
    for (const Case& c : cases) {
        restart();
        ASSERT_TRUE(engine->loadSceneNow("s"));
        Runner::marks.clear();
        bool ended = false;
        runner().startSequence(beforeAndAfterAWait(runner(), ended));
        // The wait must still be pending when the case acts, or "after" would already have been
        // marked.
        frames(5);
        c.end();
        frames(1);
        EXPECT_TRUE(ended) << c.what << ": the sequence's frame is gone";
        for (SceneObject* o : engine->allObjects()) o->setActive(true);  // coming back does not revive it
        frames(30);
        EXPECT_THAT(markNames(), ElementsAre("before")) << c.what;
    }
}

// Here the end comes from inside the running sequence. A coroutine's frame cannot be destroyed
// while its body is executing, so the step finishes, marking "b", and the sequence goes at its
// next wait.
TEST_F(SequenceTest, ASequenceThatEndsItselfStopsAtItsNextWait) {
    struct Case {
        const char* what;
        std::function<void(Runner&)> end;
    };
    // In the last case a second sequence, started from within the first, switches the object off
    // during its immediate first step; the outer one must end as well.
    const Case cases[] = {
        {"deactivates its object", [](Runner& r) { r.object().setActive(false); }},
        {"deactivates its parent", [](Runner& r) { r.object().parentObject()->setActive(false); }},
        {"stops its component's sequences", [](Runner& r) { r.stopAllSequences(); }},
        {"starts one that deactivates its object", [](Runner& r) { r.startSequence(deactivateThenWait(r)); }},
    };
    for (const Case& c : cases) {
        restart();
        ASSERT_TRUE(engine->loadSceneNow("s"));
        Runner::marks.clear();
        bool ended = false;
        // Everything is passed as a parameter because a coroutine lambda's captures would stay in
        // the lambda object and not move into the coroutine's frame. The references point to
        // locals of the loop, which outlive the frames run below.
        const auto selfEnding = [](Runner& r, const Case& c, bool& ended) -> Sequence {
            EndWitness witness{&ended};
            r.mark("a");
            co_await Component::nextFrame();
            c.end(r);
            r.mark("b");  // the step in progress runs to its end
            co_await Component::nextFrame();
            r.mark("c");
        };
        runner().startSequence(selfEnding(runner(), c, ended));
        // Three frames are more than "c" would need: "b" comes in the first of them and "c" would
        // follow in the second.
        frames(3);
        EXPECT_TRUE(ended) << c.what;
        EXPECT_THAT(markNames(), ElementsAre("a", "b")) << c.what;
    }
}

TEST_F(SequenceTest, ASequenceThatFailsIsLoggedAndEndsWhileOthersGoOn) {
    frames(1);
    const auto failing = [](Runner& r) -> Sequence {
        co_await Component::nextFrame();
        // An empty reference names no object, so using it fails before mark is called; that is why
        // the failing sequence leaves no mark of its own.
        const ObjectRef gone;
        r.mark(gone->name());
    };
    runner().startSequence(failing(runner()));
    // Both sequences are due in the same frame, so the failure of one must not cut short the
    // resuming of the other.
    runner().startSequence(stepByFrames(runner()));
    frames(3);
    EXPECT_THAT(markNames(), ElementsAre("step0", "step1", "step2"));
    // Exactly one error over three frames: the failed sequence is not tried again.
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_THAT(loggedErrors()[0], ::testing::HasSubstr("Parent/Child: SequenceRunner: timed sequence failed"));
}

}  // namespace
