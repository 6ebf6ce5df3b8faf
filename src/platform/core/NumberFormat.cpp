// Float and integer text forms.
#include "platform/core/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", SignificantDigits - 1, double(value));
    std::string sci(buf);
    const size_t e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string out;
    if (exponent >= SignificantDigits || exponent < -4) {
        std::string mantissa = sci.substr(0, e);
        stripTrailingZeros(mantissa);
        const int absExp = std::abs(exponent);
        out = mantissa + "E" + (exponent < 0 ? "-" : "+") + (absExp < 10 ? "0" : "") + std::to_string(absExp);
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", SignificantDigits - 1 - exponent, double(value));
        out = buf;
        stripTrailingZeros(out);
    }
    if (gSeparator != '.')
        for (char& c : out)
            if (c == '.') c = gSeparator;
    return out;
}
