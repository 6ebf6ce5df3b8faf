// Frame time and game time, advanced by the engine's frame loop.
#pragma once
#include <cstdint>

struct Time {
    // Seconds of game time at the start of this frame.
    double time = 0;
    // Seconds the current frame covers.
    float deltaTime = 0;
    // The fixed physics step.
    float fixedDeltaTime = 0.02f;
    // Frames started so far; the first frame is 1.
    uint64_t frameCount = 0;
    // Physics steps taken so far, and the game time they have reached.
    uint64_t fixedStepCount = 0;
    double fixedTime = 0;
};
