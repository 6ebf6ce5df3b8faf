// Float and integer text forms.
#include "platform/core/NumberFormat.h"

#include "platform/core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <string>

namespace {
char gSeparator = '.';
constexpr int SignificantDigits = 7;

void stripTrailingZeros(std::string& s) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos) return;
    size_t end = s.size();
    while (end > dot + 1 && s[end - 1] == '0') --end;
    if (end == dot + 1) --end;
    s.erase(end);
}

// Whether `value` lies exactly halfway between two neighbours at the seventh significant digit,
// `exponent` being its decimal exponent. A float is a binary fraction, so 1000000.5 or 1/2048
// can be exactly halfway while 0.15f (really 0.1500000059...) is not: the test is on the exact
// value, never on a decimal text of it.
bool isSeventhDigitTie(double value, int exponent) {
    const double magnitude = std::fabs(value);
    const int shift = SignificantDigits - 1 - exponent;  // decimal places the seventh digit sits at
    if (shift <= 0) {
        // Powers of ten up to 1e22 are exact doubles, and fmod is exact. No float above 2^24 is
        // halfway anyway: all of them are even integers with more than seven digits.
        if (shift < -22) return false;
        const double unit = std::pow(10.0, -shift);
        return std::fmod(magnitude, unit) == unit / 2;
    }
    // 24 bits times 5^shift stay within a double's 53 bits for shift up to 12, so the scaling is
    // exact. Below 1e-4 no float is halfway: that would need 5^12 among eight decimal digits.
    if (shift > 12) return false;
    const double scaled = magnitude * std::pow(10.0, shift);
    return scaled - std::floor(scaled) == 0.5;
}

// The decimal exponent of `value` rounded to seven significant digits, and that text in e-form.
int roundedExponent(double value, std::string& sci) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", SignificantDigits - 1, value);
    sci = buf;
    // The exponent always has its sign, which a whole number may not start with when it is '+'.
    std::string_view exponent = std::string_view(sci).substr(sci.find('e') + 1);
    if (exponent.front() == '+') exponent.remove_prefix(1);
    int e = 0;
    parseWhole(exponent, e);
    return e;
}
}  // namespace

char decimalSeparator() { return gSeparator; }
void setDecimalSeparator(char separator) { gSeparator = separator; }

char decimalSeparatorFromEnvironment() {
    try {
        const std::locale loc("");
        const char c = std::use_facet<std::numpunct<char>>(loc).decimal_point();
        return c ? c : '.';
    } catch (const std::exception&) {
        return '.';
    }
}

std::string formatInt(long long value) { return std::to_string(value); }

std::string formatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero is not a negative amount.
    if (value == 0) return "0";

    // Round to seven significant digits first; the exponent of the rounded value decides the form.
    // The C library rounds an exact tie to even; the general form rounds it away from zero, so a
    // tie is moved one double step outwards, far below any digit a float can show. When the
    // rounding carried into a new power of ten the value was not a tie (no float is 9999999.5).
    double exact = value;
    std::string sci;
    int exponent = roundedExponent(exact, sci);
    if (isSeventhDigitTie(exact, exponent)) {
        exact = std::nextafter(exact, exact < 0 ? -HUGE_VAL : HUGE_VAL);
        exponent = roundedExponent(exact, sci);
    }
    const size_t e = sci.find('e');
    char buf[64];
    std::string out;
    if (exponent >= SignificantDigits || exponent < -4) {
        std::string mantissa = sci.substr(0, e);
        stripTrailingZeros(mantissa);
        const int absExp = std::abs(exponent);
        out = mantissa + "E" + (exponent < 0 ? "-" : "+") + (absExp < 10 ? "0" : "") + std::to_string(absExp);
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", SignificantDigits - 1 - exponent, exact);
        out = buf;
        stripTrailingZeros(out);
    }
    if (gSeparator != '.')
        for (char& c : out)
            if (c == '.') c = gSeparator;
    return out;
}
