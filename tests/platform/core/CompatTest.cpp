// The C-library float conversions write and read exactly what the standard library's do.
#include "platform/core/Compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// The reference text. to_chars writes no terminator, so the string ends at the returned ptr; 64
// bytes are more than the shortest form of a float or double takes.
template <class T>
std::string standardText(T v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Built just as standardText is, so a difference between the two texts comes from the conversion
// alone.
template <class T>
std::string portableText(T v) {
    char buf[64];
    return std::string(buf, compat::portableToChars(buf, buf + sizeof buf, v).ptr);
}

// Bits must be as wide as T, since the pattern is taken over whole: uint32_t for float, uint64_t
// for double. The fixed seed makes a failing value come back on the next run.
template <class T, class Bits>
void expectSameTextForRandomBits(int count) {
    std::mt19937_64 random(7);
    int differ = 0;
    for (int i = 0; i < count; ++i) {
        const T v = compat::bitCast<T>(Bits(random()));
        // NaN patterns are passed over, so this makes no claim about how they are written.
        if (std::isnan(v)) continue;
        // The count goes up for every mismatch, but only the first nine are printed; the total is
        // judged after the loop.
        if (standardText(v) != portableText(v) && ++differ < 10) ADD_FAILURE() << standardText(v) << " written " << portableText(v);
    }
    EXPECT_EQ(differ, 0);
}

TEST(CompatTest, FloatsAreWrittenAsTheStandardLibraryWritesThem) {
    // Includes the edges of the type: the largest float, the smallest normal one, the smallest
    // subnormal one, both zeros and 2^24 (16777216), from where neighbouring floats are 2 apart.
    const float floats[] = {0.1f,
                            1.f,
                            -2.5f,
                            100000.f,
                            1e7f,
                            123456789.f,
                            1e-5f,
                            3.4028235e38f,
                            1.17549435e-38f,
                            1.4e-45f,
                            -0.f,
                            0.f,
                            16777216.f,
                            0.3f,
                            2.f / 3.f,
                            1e20f,
                            1234.5f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float f : floats) EXPECT_EQ(portableText(f), standardText(f)) << standardText(f);
    // 5e-324 and 1.7976931348623157e308 are the two ends of the positive doubles, and
    // 4503599627370496 is 2^52, from where a double has no fraction bits left.
    const double doubles[] = {0.1, 1e22, 1e23, 5e-324, 1.7976931348623157e308, 0.30000000000000004, -1234567.125, 4503599627370496.0};
    for (double d : doubles) EXPECT_EQ(portableText(d), standardText(d)) << standardText(d);
    // Powers of two, whose lower neighbour is nearer than the upper one.
    for (int e = -149; e < 128; ++e) EXPECT_EQ(portableText(std::ldexp(1.f, e)), standardText(std::ldexp(1.f, e))) << e;
    expectSameTextForRandomBits<float, uint32_t>(50000);
    expectSameTextForRandomBits<double, uint64_t>(20000);
    // Small integers and short decimals, the values scenes and saves are full of.
    for (int i = -3000; i <= 3000; ++i) EXPECT_EQ(portableText(float(i) / 100), standardText(float(i) / 100)) << i;
}

TEST(CompatTest, ABufferTooSmallIsSaidSo) {
    char buf[4];
    // The shortest text, "0.125", takes five characters and the buffer holds four.
    EXPECT_EQ(compat::portableToChars(buf, buf + sizeof buf, 0.125f).ec, std::errc::value_too_large);
}

TEST(CompatTest, FloatsAreReadAsTheStandardLibraryReadsThem) {
    // Besides plain numbers these hold texts read only in part and texts refused. "2.5.3" stops
    // after 2.5, "1e+" after the 1 and "0x10" after the 0, while "+1" and " 1" fail, because
    // from_chars skips neither a plus sign nor a space.
    const char* texts[] = {"0.1",   "-2.5",    "1e7",   "1E+07", "1e-5", ".5",        "5.",   "007",      "3.4028235e38", "1e39",   "-1e39",
                           "1e-50", "1.4e-45", "1e-46", "0e999", "inf",  "-Infinity", "nan",  "NaN(0x1)", "1e",           "1e+",    "2.5.3",
                           "",      "-",       ".",     "+1",    " 1",   "abc",       "0x10", "12abc",    "1.5e3x",       "infinit"};
    for (const char* t : texts) {
        const std::string text = t;
        // from_chars leaves its target alone when it fails, so both start from the same 42: for
        // "abc" the comparison below also checks that the portable reader wrote nothing.
        float a = 42, b = 42;
        const auto sa = std::from_chars(text.data(), text.data() + text.size(), a);
        const auto sb = compat::portableFromChars(text.data(), text.data() + text.size(), b);
        EXPECT_EQ(sb.ec, sa.ec) << '"' << text << '"';
        EXPECT_EQ(sb.ptr - text.data(), sa.ptr - text.data()) << '"' << text << '"';
        if (std::isnan(a)) {
            EXPECT_TRUE(std::isnan(b)) << text;
        } else {
            // Comparing bits rather than values also tells 0 from -0.
            EXPECT_EQ(compat::bitCast<uint32_t>(b), compat::bitCast<uint32_t>(a)) << '"' << text << '"';
        }
        // The same texts again as doubles, where the limits differ: 1e39 is out of range for a
        // float but an ordinary double.
        double c = 42, d = 42;
        const auto sc = std::from_chars(text.data(), text.data() + text.size(), c);
        const auto sd = compat::portableFromChars(text.data(), text.data() + text.size(), d);
        EXPECT_EQ(sd.ec, sc.ec) << '"' << text << '"';
        EXPECT_EQ(sd.ptr - text.data(), sc.ptr - text.data()) << '"' << text << '"';
        if (!std::isnan(c)) {
            EXPECT_EQ(d, c) << '"' << text << '"';
        }
    }
    // What is written reads back as the same value.
    std::mt19937 random(3);
    for (int i = 0; i < 20000; ++i) {
        const float v = compat::bitCast<float>(uint32_t(random()));
        // An exponent of all ones means infinity or NaN, about one random pattern in 256; the
        // round trip is checked for finite values only.
        if (!std::isfinite(v)) continue;
        const std::string text = portableText(v);
        float back = 0;
        compat::portableFromChars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(compat::bitCast<uint32_t>(back), compat::bitCast<uint32_t>(v)) << text;
    }
}

}  // namespace
