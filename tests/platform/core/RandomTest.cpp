// The seeded random source: integer and float ranges, and repeatable sequences.
#include "platform/core/Random.h"

#include "platform/core/Engine.h"
#include "platform/store/ProgressStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The first float draw of this seed is the very top of the range (t = 1).
constexpr uint64_t SeedDrawingTheTop = 40838795;

// The lower end is included and the upper is not: -3 to 3 must give exactly the six values -3 to
// 2. The widest range here has ten values, so 2000 draws leave next to no chance of missing one,
// and the fixed seed makes the outcome the same in each run.
TEST(RandomTest, AnIntegerDrawFromAToBCoversAUpToButNeverB) {
    Random random(7);
    struct Case {
        int a, b;
    };
    for (const Case c : {Case{0, 2}, Case{-3, 3}, Case{5, 6}, Case{0, 10}, Case{-10, -7}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LT(v, c.b) << c.a << ".." << c.b;
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), size_t(c.b - c.a)) << "every value of " << c.a << ".." << c.b << " comes up";
    }
    // An empty range and a reversed one both give back the first argument.
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(5, 1), 5);
}

TEST(RandomTest, AFloatDrawStaysWithinItsEnds) {
    struct Case {
        float a, b;
    };
    // The ends may come in either order (10.1 to 0.3) or be equal (2 to 2), so the limits are
    // sorted before the comparison.
    const Case cases[] = {{0, 1}, {-1.5f, 3.3f}, {-3.3f, 0.7f}, {10.1f, 0.3f}, {-100, 100}, {2, 2}};
    Random random(7);
    for (const Case c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 10000; ++i) {
            const float v = random.range(c.a, c.b);
            ASSERT_TRUE(v >= lo && v <= hi) << v << " drawn from " << c.a << ".." << c.b;
        }
        // The top end itself, where rounding could step past it.
        Random top(SeedDrawingTheTop);
        // Only this seed's first float draw is the top, so each case needs a fresh generator.
        const float v = top.range(c.a, c.b);
        EXPECT_TRUE(v >= lo && v <= hi) << v << " drawn at the top of " << c.a << ".." << c.b;
    }
    EXPECT_EQ(Random(SeedDrawingTheTop).value(), 1.0f) << "both ends can come up; if this changes, find a new seed for the rows above";
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    // Integer and float draws alternate on one generator, so the comparison also covers how the
    // two kinds advance it together.
    const auto draws = [](Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(float(r.range(0, 1000)));
            out.push_back(r.range(-1.0f, 1.0f));
        }
        return out;
    };
    Random a(42), b(42), c(43);
    const std::vector<float> first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    // By now this generator has made 100 draws, so equality shows that seeding discards its old
    // state.
    a.seed(42);
    EXPECT_EQ(first, draws(a)) << "reseeding starts the sequence over";

    auto store = ProgressStore::inMemory();
    Engine engine(*store, 42);
    // The match also requires that building the engine has not used up a draw. The store is
    // declared before the engine that refers to it, and so outlives it.
    EXPECT_EQ(first, draws(engine.random())) << "the engine's random source follows its seed";
}

}  // namespace
