// Components by the thousand: 20,000 copies of any one registered kind on one object load, run a
// second of frames and unload in seconds, not minutes (each looked up another kind on its
// object by scanning all of them). bench_components measures every kind up to 100,000.
#include "support/EngineFixture.h"
#include "support/ManyComponents.h"

#include <chrono>
#include <set>
#include <string>

namespace {

class ManyComponentsTest : public EngineFixture {};

constexpr int Count = 20000;
// Generous: most kinds take well under a second in a release build.
constexpr double MostSeconds = 30;
// Kinds that still cost the square of their number: rigid bodies all in one place meet each
// other in Bullet's broadphase every step; the sky's turner and the GPS look through every
// component of the scene each frame.
const std::set<std::string> StillSquare = {"Rigidbody", "GameManagers", "GPS"};

TEST_F(ManyComponentsTest, TwentyThousandOfAnyKindLoadRunAndUnloadInSeconds) {
    for (const auto& t : ComponentRegistry::global().types()) {
        if (StillSquare.count(t->kind())) continue;
        SCOPED_TRACE(t->kind());
        const std::string json = manyComponentsScene(*t, Count);
        const auto started = std::chrono::steady_clock::now();
        loadScene("many", json);
        frames(60);
        EXPECT_EQ(object("Many").components().size(), size_t(Count));
        loadScene("empty", R"({"scene": "empty", "objects": []})");
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), MostSeconds);
    }
}

}  // namespace
