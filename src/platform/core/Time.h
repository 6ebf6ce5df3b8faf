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

// Whether game time `now` has reached `due`. Game time compares with a slack so that twelve
// frames of 1/60 s reach 0.2 s. Float frame times and intervals each round by up to one part
// in 2^24 and the rounding adds up with the time run (ten frames of 1/50 s fall 7.5e-9 s short
// of a 0.2 s interval), so the slack grows with game time too; at 2e-7 of it, it stays under a
// frame of 1/144 s for nine hours.
inline bool timeReached(double now, double due) {
    constexpr double Slack = 1e-6;
    constexpr double SlackPerSecond = 2e-7;
    return due <= now + Slack + SlackPerSecond * now;
}
