// Reading whole-text numbers: what counts as a number of each type, and why the rest do not.
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Each text goes through two readers: readWhole, which says why a text failed, and parseWhole,
// which only says whether it was read. The read helper runs both on one variable and joins the
// outcome and the value into a string such as "OutOfRange 7". One comparison therefore checks the
// reason and shows that a failed read left the value alone. The tables give the same text to
// several types, because what is a number for one is not always a number for another.
const char* nameOf(NumberRead r) {
    switch (r) {
        case NumberRead::Ok:
            return "Ok";
        case NumberRead::NotANumber:
            return "NotANumber";
        case NumberRead::OutOfRange:
            return "OutOfRange";
        case NumberRead::NotFinite:
            return "NotFinite";
    }
    return "?";
}

// Reads `text` as T into a value that starts at 7, and says what was found and what the value
// is afterwards (7 again whenever the read fails).
template <class T>
std::string read(const char* text) {
    // No row expects a successful read of 7, so a 7 in the result can only be the starting value.
    T v = T(7);
    const NumberRead r = readWhole(text, v);
    // The second read works on the same variable: after a failure it too has to leave the 7 in
    // place.
    EXPECT_EQ(parseWhole(text, v), r == NumberRead::Ok);
    return std::string(nameOf(r)) + " " + std::to_string(v);
}

TEST(NumberTextTest, TheWholeTextIsTheNumberOrNothingIsRead) {
    struct Case {
        const char* text;
        // std::to_string writes six decimals for a float, so 42 appears as "42.000000" in the
        // second column.
        std::string asInt, asFloat;
    };
    // The float column rounds to 24 significant bits, so 2147483647 reads as 2147483648. With
    // "99999999999x" the int read reports the overflow before the trailing letter, while the float
    // read rejects the letter. 1e-50 is too small for a float and counts as out of range, not as
    // zero.
    const Case cases[] = {
        {"42", "Ok 42", "Ok 42.000000"},
        {"-17", "Ok -17", "Ok -17.000000"},
        {"0", "Ok 0", "Ok 0.000000"},
        {"2.5", "NotANumber 7", "Ok 2.500000"},
        {"1e3", "NotANumber 7", "Ok 1000.000000"},
        {"1.", "NotANumber 7", "Ok 1.000000"},
        {"", "NotANumber 7", "NotANumber 7.000000"},
        {"-", "NotANumber 7", "NotANumber 7.000000"},
        {"+5", "NotANumber 7", "NotANumber 7.000000"},
        {" 5", "NotANumber 7", "NotANumber 7.000000"},
        {"5 ", "NotANumber 7", "NotANumber 7.000000"},
        {"12abc", "NotANumber 7", "NotANumber 7.000000"},
        {"0x10", "NotANumber 7", "NotANumber 7.000000"},
        {"1,5", "NotANumber 7", "NotANumber 7.000000"},
        {"2147483647", "Ok 2147483647", "Ok 2147483648.000000"},
        {"-2147483648", "Ok -2147483648", "Ok -2147483648.000000"},
        {"2147483648", "OutOfRange 7", "Ok 2147483648.000000"},
        {"99999999999x", "OutOfRange 7", "NotANumber 7.000000"},
        {"1e39", "NotANumber 7", "OutOfRange 7.000000"},
        {"1e-50", "NotANumber 7", "OutOfRange 7.000000"},
        {"inf", "NotANumber 7", "NotFinite 7.000000"},
        {"-infinity", "NotANumber 7", "NotFinite 7.000000"},
        {"nan", "NotANumber 7", "NotFinite 7.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read<int>(c.text), c.asInt);
        EXPECT_EQ(read<float>(c.text), c.asFloat);
    }
}

TEST(NumberTextTest, EachTypeHasItsOwnRange) {
    EXPECT_EQ(read<long long>("9223372036854775807"), "Ok 9223372036854775807");
    EXPECT_EQ(read<long long>("9223372036854775808"), "OutOfRange 7");
    EXPECT_EQ(read<uint64_t>("18446744073709551615"), "Ok 18446744073709551615");
    EXPECT_EQ(read<uint64_t>("-1"), "NotANumber 7") << "an unsigned count has no sign at all";
    // 1e39 is beyond a float's largest value, about 3.4e38, but well within a double; 1e400 is
    // beyond both.
    EXPECT_EQ(read<double>("1e39"), "Ok " + std::to_string(1e39));
    EXPECT_EQ(read<double>("1e400"), "OutOfRange 7.000000");
}

}  // namespace
