// The walk: the limbs swing opposite ways while the figure covers ground, the stride follows
// the distance, and they hang straight again once it stands (or is carried off fast).
#include "character/Passada.h"

#include "support/EngineFixture.h"

namespace {

class PassadaTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("walk", R"({"objects": [
          {"id": "fig", "name": "Figure", "components": [{"kind": "Passada", "bracoEsquerdo": "al", "bracoDireito": "ar",
             "pernaEsquerda": "ll", "pernaDireita": "lr", "amplitude": 30, "passo": 1.2}],
           "children": [{"id": "al", "name": "ArmL"}, {"id": "ar", "name": "ArmR"}, {"id": "ll", "name": "LegL"}, {"id": "lr", "name": "LegR"}]}]})");
        frames(1);
    }
    // The limb's turn about x, signed (-180 to 180 degrees).
    float pitch(const char* limb) {
        const float x = object(limb).localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    // Moves the figure `metres` a frame along z for `n` frames.
    void stride(float metres, int n) {
        for (int i = 0; i < n; ++i) {
            object("Figure").translate({0, 0, metres});
            frames(1);
        }
    }
};

TEST_F(PassadaTest, WalkingSwingsEachLegWithTheOppositeArmAndStandingStillEndsTheSwing) {
    EXPECT_EQ(pitch("Figure/LegL"), 0.0f);
    stride(0.02f, 40);  // 1.2 m/s
    const Passada& walk = component<Passada>("Figure");
    EXPECT_GT(walk.balanco, 0.9f);
    EXPECT_GT(std::abs(pitch("Figure/LegL")), 1.0f);
    EXPECT_NEAR(pitch("Figure/LegL"), -pitch("Figure/LegR"), 1e-3);
    EXPECT_NEAR(pitch("Figure/ArmL"), -0.8f * pitch("Figure/LegL"), 1e-3);
    EXPECT_LE(std::abs(pitch("Figure/LegL")), 30.01f);
    frames(120);
    EXPECT_EQ(walk.balanco, 0.0f);
    EXPECT_EQ(pitch("Figure/LegL"), 0.0f);
    EXPECT_EQ(pitch("Figure/ArmR"), 0.0f);
}

TEST_F(PassadaTest, OneFullStrideEveryPassoMetresAndNoneWhenCarriedFast) {
    const Passada& walk = component<Passada>("Figure");
    const float start = walk.fase;
    stride(0.01f, 30);  // 0.3 m: a quarter of a stride
    EXPECT_NEAR(walk.fase - start, 0.25f * 2 * float(M_PI), 1e-3);
    const float before = walk.fase;
    stride(5.0f, 3);  // 300 m/s: a teleport or a vehicle, not a walk
    EXPECT_EQ(walk.fase, before);
}

}  // namespace
