// Keyed curves: cubic Hermite interpolation between keys, held at the end values outside them.
#pragma once
#include <vector>

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const CurveKey&) const = default;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve linear(float t0, float v0, float t1, float v1);
    static Curve constant(float value);

    // The value at t; before the first key the first value, after the last the last value.
    // A curve without keys evaluates to 0.
    float evaluate(float t) const;

    const std::vector<CurveKey>& keys() const { return keys_; }
    void addKey(const CurveKey& k);
    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> keys_;  // sorted by time
};
