// Components by the thousand: 20,000 copies of any one registered kind on one object load, run a
// second of frames and unload in seconds, not minutes (each looked up another kind on its
// object by scanning all of them). bench_components measures every kind up to 100,000.
#include "app/GameComponents.h"
#include "support/EngineFixture.h"
#include "support/ManyComponents.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers slow every access many times over: the same run at a tenth of the size shows
// what it holds (nothing lost, nothing left), the release build what it costs.
constexpr int Count = 2000;
#else
constexpr int Count = 20000;
#endif
// Generous: most kinds take well under a second in a release build.
constexpr double MostSeconds = 30;
// Kinds that still cost the square of their number: rigid bodies all in one place meet each
// other in Bullet's broadphase every step; the sky's turner and the GPS look through every
// component of the scene each frame.
const std::set<std::string> StillSquare = {"Rigidbody", "GameManagers", "GPS"};

std::vector<std::string> kinds() {
    registerAllComponents();
    std::vector<std::string> out;
    for (const auto& t : ComponentRegistry::global().types())
        if (!StillSquare.count(t->kind())) out.push_back(t->kind());
    return out;
}

// One test a kind, so that the suite runs them side by side.
class ManyComponentsTest : public EngineFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ManyComponentsTest, TwentyThousandLoadRunAndUnloadInSeconds) {
    const ComponentTypeBase* type = ComponentRegistry::global().find(GetParam());
    ASSERT_NE(type, nullptr);
    const std::string json = manyComponentsScene(*type, Count);
    const auto started = std::chrono::steady_clock::now();
    loadScene("many", json);
    frames(60);
    // A kind that keeps one of itself (the ad manager, the traffic spawner) may take the
    // object of its copies away; what remains holds every copy.
    if (const SceneObject* many = engine->findByPath("Many")) {
        EXPECT_EQ(many->components().size(), size_t(Count));
    }
    loadScene("empty", R"({"scene": "empty", "objects": []})");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), MostSeconds);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ManyComponentsTest, ::testing::ValuesIn(kinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
