// Draws with fixed, documented rules (the standard distributions differ between libraries).
#include "platform/core/Random.h"

#include <algorithm>

int Random::range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = gen_();
    } while (x >= limit);
    return int(int64_t(a) + int64_t(x % span));
}

float Random::range(float a, float b) {
    // 24 random bits over 0..2^24 inclusive of both ends.
    const uint64_t x = gen_() % ((1u << 24) + 1);
    const float t = float(double(x) / double(1u << 24));
    // Rounding can step past the far end (a + (b - a) is not always b in floats).
    return std::clamp(a + (b - a) * t, std::min(a, b), std::max(a, b));
}
