// A component's delayed calls: once, repeating, cancelled, and after its owner is gone.
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the engine frame in which each delayed operation runs, to check the timing of invoke and
// invokeRepeating. Tests schedule Caller's operations by name, advance the engine with frames(),
// and compare the frame numbers that framesOf picks out of the shared list. That list is static,
// so it can still be read after the component is destroyed, and it has to be cleared between
// measurements.
class Caller : public Component {
public:
    // Which operation ran in which frame.
    inline static std::vector<std::pair<std::string, uint64_t>> calls;

    void ping() { note("Ping"); }
    void pong() { note("Pong"); }
    // Cancels its own repetition while that very call is running, so the scheduler must cope with
    // an entry removed under it.
    void pingOnce() {
        note("PingOnce");
        cancelInvoke("PingOnce");
    }

    static void describe(ComponentType<Caller>& type) {
        type.operation("Ping", &Caller::ping);
        type.operation("Pong", &Caller::pong);
        type.operation("PingOnce", &Caller::pingOnce);
    }

private:
    void note(const char* op) { calls.emplace_back(op, time().frameCount); }
};

std::vector<uint64_t> framesOf(const std::string& op) {
    std::vector<uint64_t> out;
    for (const auto& [name, frame] : Caller::calls)
        if (name == op) out.push_back(frame);
    return out;
}

// Where a run of frames first leaves the expected rhythm ("" when it keeps it).
std::string firstMiss(const std::vector<uint64_t>& got, const std::vector<uint64_t>& want) {
    // Compares the part both runs share first, so a shifted step is reported by its position,
    // counted from 1, before any difference in length.
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i])
            return "step " + std::to_string(i + 1) + " came in frame " + std::to_string(got[i]) + ", not " + std::to_string(want[i]);
    if (got.size() != want.size()) return std::to_string(got.size()) + " steps, not " + std::to_string(want.size());
    return "";
}

class ComponentTest : public EngineFixture {
protected:
    ComponentTest() {
        // Has to come before loadScene, whose scene names this kind. It runs again for every test,
        // which works because adding a kind again returns the first registration.
        ComponentRegistry::global().add<Caller>("DelayedCaller");
        Caller::calls.clear();
        loadScene("s", R"({"objects": [{"id": "c", "name": "Caller", "components": [{"kind": "DelayedCaller"}]}]})");
        frames(1);  // calls below are made at the end of frame 1
    }
    Caller& caller() { return component<Caller>("Caller"); }
};

TEST_F(ComponentTest, InvokeCallsTheOperationOnceAfterItsDelay) {
    struct Case {
        float delay;
        uint64_t frame;
    };
    // The frames are given as if the call were made in frame 1: no delay means the next frame, 2,
    // and 0.5 s is 30 frames later, 31. The second case really starts in frame 101, so its call is
    // due in 101 - 1 + 31 = 131.
    for (const Case c : {Case{0, 2}, Case{0.5f, 31}, Case{1, 61}}) {
        Caller::calls.clear();
        const uint64_t start = engine->time().frameCount;
        caller().invoke("Ping", c.delay);
        EXPECT_TRUE(caller().isInvoking("Ping"));
        frames(100);
        EXPECT_THAT(framesOf("Ping"), ElementsAre(start - 1 + c.frame)) << "delay " << c.delay;
        EXPECT_FALSE(caller().isInvoking("Ping"));
    }
}

TEST_F(ComponentTest, InvokeRepeatingWaitsItsFirstDelayThenKeepsItsIntervalUntilCancelled) {
    caller().invokeRepeating("Ping", 0.5f, 0.25f);
    caller().invokeRepeating("Pong", 0.1f, 0.1f);
    frames(100);
    // The first call comes 30 frames after frame 1, then one every 15 frames; the next, in 106,
    // lies beyond the 101 frames run.
    EXPECT_THAT(framesOf("Ping"), ElementsAre(31, 46, 61, 76, 91));
    caller().cancelInvoke("Ping");
    EXPECT_FALSE(caller().isInvoking("Ping"));
    EXPECT_TRUE(caller().isInvoking("Pong")) << "cancelling one operation leaves the others";
    Caller::calls.clear();
    frames(60);
    EXPECT_THAT(framesOf("Ping"), IsEmpty());
    // 60 frames are one second, which holds ten intervals of 0.1 s.
    EXPECT_EQ(framesOf("Pong").size(), 10u);
}

TEST_F(ComponentTest, ARepeatingCallKeepsItsRhythmOverLongRuns) {
    struct Case {
        int fps;
        float interval;
        uint64_t frames;
    };
    for (const Case c : {Case{60, 0.2f, 12}, Case{50, 0.2f, 10}, Case{30, 1.0f, 30}, Case{60, 0.25f, 15}}) {
        // A new engine for each case starts the frame count again, which the expected frames below
        // depend on; the scene has to be loaded anew.
        restart();
        ASSERT_TRUE(engine->loadSceneNow("s"));
        frameTime = 1.0f / float(c.fps);
        frames(1);
        Caller::calls.clear();
        caller().invokeRepeating("Ping", c.interval, c.interval);
        const int count = int(300 / c.interval);  // five minutes of calls
        frames(int(c.frames) * count);
        std::vector<uint64_t> expected;
        // At 60 fps and 0.2 s the calls are due in frames 13, 25, 37 and so on. Neither number is
        // exact as a float, so errors summed over 1500 calls could push one into a neighbouring
        // frame.
        for (int i = 1; i <= count; ++i) expected.push_back(1 + c.frames * i);
        EXPECT_EQ(firstMiss(framesOf("Ping"), expected), "") << c.interval << " s at " << c.fps << " fps";
    }
}

TEST_F(ComponentTest, ARepeatingCallCanCancelItselfFromItsOwnOperation) {
    caller().invokeRepeating("PingOnce", 0, 0.1f);
    frames(30);
    // 30 frames would hold several calls at 0.1 s apart, so a count of one shows that the
    // cancellation took effect.
    EXPECT_EQ(framesOf("PingOnce").size(), 1u);
    EXPECT_THAT(loggedErrors(), IsEmpty());
}

TEST_F(ComponentTest, ADelayedCallOfAnUnknownOperationIsLogged) {
    caller().invoke("Nope", 0);
    // Scheduled behind the unknown name to show that the failed call does not keep later ones from
    // running.
    caller().invoke("Ping", 0);
    frames(1);
    ASSERT_EQ(loggedErrors().size(), 1u);
    // The message gives the object's name and the registered kind, not the C++ class name.
    EXPECT_THAT(loggedErrors()[0], ::testing::HasSubstr("Caller: DelayedCaller has no operation Nope"));
    EXPECT_EQ(framesOf("Ping").size(), 1u);
}

TEST_F(ComponentTest, DelayedCallsEndWithTheirComponent) {
    caller().invoke("Ping", 0);
    caller().invokeRepeating("Pong", 0, 0.1f);
    // Both calls are still pending here, since no frame has run since they were made.
    engine->destroyComponent(caller());
    frames(30);
    EXPECT_THAT(Caller::calls, IsEmpty()) << "a destroyed component is never called";

    restart();
    ASSERT_TRUE(engine->loadSceneNow("s"));
    Caller::calls.clear();
    caller().invoke("Ping", 0.5f);
    // Destroys the whole object this time, not just the component. The call was due after 30
    // frames, so the 60 run below go well past it.
    engine->destroy(object("Caller").ref());
    frames(60);
    EXPECT_THAT(Caller::calls, IsEmpty());
    EXPECT_THAT(loggedErrors(), IsEmpty());
}

}  // namespace
