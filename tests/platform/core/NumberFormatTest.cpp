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

TEST(NumberFormatTest, TheDecimalSeparatorIsTheOneSet) {
    setDecimalSeparator(',');
    EXPECT_EQ(formatFloat(-0.5f), "-0,5");
    EXPECT_EQ(formatFloat(12345678), "1,234568E+07");
    EXPECT_EQ(formatFloat(2100), "2100");
    setDecimalSeparator('.');
    EXPECT_EQ(formatFloat(-0.5f), "-0.5");
}

}  // namespace
