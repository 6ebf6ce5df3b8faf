// The float sine and cosine the browser's build uses: the same bits as the desktop's C library,
// over a spread of every kind of float (small, reduced by pi/2, reduced with 4/pi, special).
#include "platform/core/Trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

uint32_t bitsOf(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

float floatOf(uint32_t u) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

bool same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || bitsOf(a) == bitsOf(b); }

TEST(TrigTest, SineAndCosineMatchTheCLibraryBitForBit) {
    // Every 257th bit pattern walks all exponents and both signs; the ones near multiples of
    // pi/2, where the reduction cancels most, are where a different method first shows.
    uint64_t checked = 0;
    for (uint64_t u = 0; u < (uint64_t(1) << 32); u += 257) {
        const float x = floatOf(uint32_t(u));
        float s = 0, c = 0;
        trig::both(x, s, c);
        ASSERT_TRUE(same(s, std::sin(x))) << std::hexfloat << "sin " << x << ": " << s << " against " << std::sin(x);
        ASSERT_TRUE(same(c, std::cos(x))) << std::hexfloat << "cos " << x << ": " << c << " against " << std::cos(x);
        ASSERT_TRUE(same(trig::sin(x), s) && same(trig::cos(x), c)) << std::hexfloat << x;
        ++checked;
    }
    EXPECT_GT(checked, 16000000u);
}

TEST(TrigTest, CancellingArgumentsAndSpecialValues) {
    // Arguments whose reduction by pi/2 cancels to a few bits (the results differ from a
    // method without a fused multiply-add there), and the edges of each branch.
    const float cases[] = {0x1.1475b6p+4f,  0x1.05d696p+5f, 0x1.78edb2p+4f, 0x1.46b80ep+6f, 0x1.d0f4aap+5f, 0x1.d0f4aap+6f, 0x1.8abf54p+6f,
                           -0x1.1475bcp+4f, 0x1p-13f,       0x1p-12f,       0x1.921FB6p-1f, 120.0f,         119.99999f,     1e30f,
                           -3.4e38f,        0.0f,           -0.0f,          1e-45f,         INFINITY,       -INFINITY,      NAN};
    for (const float x : cases) {
        float s = 0, c = 0;
        trig::both(x, s, c);
        EXPECT_TRUE(same(s, std::sin(x))) << std::hexfloat << "sin " << x << ": " << s << " against " << std::sin(x);
        EXPECT_TRUE(same(c, std::cos(x))) << std::hexfloat << "cos " << x << ": " << c << " against " << std::cos(x);
    }
}

}  // namespace
