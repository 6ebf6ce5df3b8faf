// Colliders by the thousand on one object: 20,000 wheels under one body and 20,000 trigger
// boxes on one object load, run a second of frames and unload in a few seconds, not minutes
// (each wheel looked up its body by scanning the object's components every step, each box
// scanned them as it came into play, and each leaving one scanned every parked proxy).
// bench_components measures the rest, up to 100,000.
#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <string>

namespace {

class ManyCollidersTest : public EngineFixture {
protected:
    // Loads, runs 60 frames and unloads the scene; the seconds it took.
    double cycle(const std::string& json) {
        const auto started = std::chrono::steady_clock::now();
        loadScene("many", json);
        frames(60);
        loadScene("empty", R"({"scene": "empty", "objects": []})");
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
};

// Generous: the run takes well under a second in a release build and some seconds under the
// sanitizers; before, the wheels took minutes and the boxes ten seconds.
constexpr double MostSeconds = 30;
constexpr int Count = 20000;

TEST_F(ManyCollidersTest, TwentyThousandWheelsUnderOneBodyRunInTimeToTheirNumber) {
    std::string wheels;
    for (int i = 0; i < Count; ++i) wheels += R"(, {"kind": "WheelCollider"})";
    const std::string json = R"({"scene": "many", "objects": [
        {"id": "g", "name": "Ground", "position": [0, -1, 0], "scale": [100, 1, 100], "components": [{"kind": "BoxCollider"}]},
        {"id": "c", "name": "Car", "position": [0, 0.1, 0], "components": [{"kind": "BoxCollider"})" +
                             wheels + R"(, {"kind": "Rigidbody", "mass": 1000}]}]})";
    loadScene("many", json);
    frames(3);
    // The wheels did look for the ground: the first one is on it.
    EXPECT_TRUE(object("Car").getComponent<WheelCollider>()->isGrounded());
    EXPECT_LT(cycle(json), MostSeconds);
}

TEST_F(ManyCollidersTest, TwentyThousandTriggerBoxesOnOneObjectLoadAndUnloadInTimeToTheirNumber) {
    std::string boxes;
    for (int i = 0; i < Count; ++i)
        boxes += std::string(i ? ", " : "") + R"({"kind": "BoxCollider", "isTrigger": true, "center": [)" + std::to_string(i % 100 * 2) +
                 ", 0, " + std::to_string(i / 100 * 2) + "]}";
    EXPECT_LT(cycle(R"({"scene": "many", "objects": [{"id": "t", "name": "T", "components": [)" + boxes + "]}]}"), MostSeconds);
}

}  // namespace
