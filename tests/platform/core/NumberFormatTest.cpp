// The text forms of floats: seven significant digits, exponent forms, the decimal separator.
#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormatTest, FloatsReadAsTheInterfaceShowsThem) {
    setDecimalSeparator('.');
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0f, "0"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {123.456f, "123.456"},
        {2100, "2100"},
        {1234567, "1234567"},
        {9999999, "9999999"},
        {10000000, "1E+07"},
        {12345678, "1.234568E+07"},
        {-12345678, "-1.234568E+07"},
        {1e20f, "1E+20"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatFloat(c.value), c.text) << "formatting " << c.value;
}

// An amount exactly halfway at the seventh significant digit rounds away from zero; amounts
// only near halfway (a float rarely holds a decimal half exactly) round to the nearer side.
TEST(NumberFormatTest, AnExactTieRoundsAwayFromZero) {
    setDecimalSeparator('.');
    struct Case {
        const char* name;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {"a tie below the even digit goes up", 6592270.5f, "6592271"},
        {"a negative tie goes down", -6592270.5f, "-6592271"},
        {"the first seven-digit tie", 1000000.5f, "1000001"},
        {"a tie above the even digit still goes up", 6592271.5f, "6592272"},
        {"a tie in the exponent form", 12345665, "1.234567E+07"},
        {"a negative tie in the exponent form", -12345665, "-1.234567E+07"},
        {"a tie among fractions", 1.0f / 2048, "0.0004882813"},
        {"just below halfway rounds down", 1234567.375f, "1234567"},
        {"one step below a tie is no tie", 6592270.0f, "6592270"},
        {"0.15 is a little above halfway, not a tie", 0.15f, "0.15"},
        {"a whole number has no tie", 1000001, "1000001"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatFloat(c.value), c.text) << c.name;
}

TEST(NumberFormatTest, TheDecimalSeparatorIsTheOneSet) {
    setDecimalSeparator(',');
    EXPECT_EQ(formatFloat(-0.5f), "-0,5");
    EXPECT_EQ(formatFloat(12345678), "1,234568E+07");
    EXPECT_EQ(formatFloat(2100), "2100");
    setDecimalSeparator('.');
    EXPECT_EQ(formatFloat(-0.5f), "-0.5");
}

}  // namespace
