// The engine's seeded random source, so a headless run with a fixed seed repeats exactly.
#pragma once
#include <cstdint>
#include <random>

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    // An integer from a up to but excluding b; a when b <= a.
    int range(int a, int b);
    // A float from a to b, both ends included.
    float range(float a, float b);
    // A float in 0..1, both ends included.
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};
