// A spectrum bin's magnitude is the C library's hypot, bit for bit, for any pair of floats.
#include "platform/audio/Spectrum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <random>

namespace {

TEST(SpectrumTest, ABinsMagnitudeIsHypotBitForBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {
        {3, 4},       {0, 0},     {-0.0f, 0}, {1e-45f, 1e-45f}, {FLT_MIN, -FLT_MIN}, {FLT_MAX, FLT_MAX}, {FLT_MAX, 1},   {1e20f, 1e-20f},
        {0.1f, 0.2f}, {inf, nan}, {nan, 1},   {-inf, 2},        {1.5e-39f, 3},       {65504, -0.001f},   {7e-23f, 1e19f}};
    for (const auto& [re, im] : cases) {
        SCOPED_TRACE(testing::Message() << re << ", " << im);
        const float a = binMagnitude(re, im), b = std::hypot(re, im);
        if (std::isnan(b))
            EXPECT_TRUE(std::isnan(a));
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b));
    }
    // Every kind of float, as bit patterns: subnormal, huge, of any sign.
    std::mt19937_64 rng(17);
    int differ = 0;
    for (int i = 0; i < 2000000; ++i) {
        const uint64_t r = rng();
        const float re = std::bit_cast<float>(uint32_t(r)), im = std::bit_cast<float>(uint32_t(r >> 32));
        if (!std::isfinite(re) || !std::isfinite(im)) continue;
        differ += std::bit_cast<uint32_t>(binMagnitude(re, im)) != std::bit_cast<uint32_t>(std::hypot(re, im));
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
