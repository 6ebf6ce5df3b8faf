// Float text conversions on the C library, written and read as std::to_chars and
// std::from_chars do, for the standard library that has not got them.
#include "platform/core/Compat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace compat {

namespace {

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (last - first < std::ptrdiff_t(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return put(first, last, sign + "nan");
    if (std::isinf(value)) return put(first, last, sign + "inf");
    if (value == 0) return put(first, last, sign + "0");

    // The fewest significant digits that read back as the same value: printf's rounding to
    // that many digits, or the next number of as many digits on either side, which reads back
    // where the nearer one does not (next to a power of two the lower neighbour is nearer).
    const T magnitude = std::fabs(value);
    constexpr int MostDigits = std::numeric_limits<T>::max_digits10;
    unsigned long long mantissa = 0;  // magnitude ~ mantissa * 10^(exponent - precision)
    int exponent = 0;
    for (int precision = 0; precision < MostDigits; ++precision) {
        char sci[64];
        std::snprintf(sci, sizeof sci, "%.*e", precision, double(magnitude));
        std::string m;
        const char* p = sci;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') m += *p;
        mantissa = std::strtoull(m.c_str(), nullptr, 10);
        exponent = std::atoi(p + 1);
        const auto readsBack = [&](unsigned long long mant, int exp) {
            char text[64];
            std::snprintf(text, sizeof text, "%llue%d", mant, exp - precision);
            return readBack<T>(text) == magnitude;
        };
        if (readsBack(mantissa, exponent) || precision + 1 == MostDigits) break;
        unsigned long long low = 1;
        for (int i = 0; i < precision; ++i) low *= 10;
        const unsigned long long high = low * 10;
        if (mantissa + 1 < high && readsBack(mantissa + 1, exponent)) {
            ++mantissa;
            break;
        }
        if (mantissa - 1 >= low && readsBack(mantissa - 1, exponent)) {
            --mantissa;
            break;
        }
        if (mantissa == low && readsBack(high - 1, exponent - 1)) {
            mantissa = high - 1;
            --exponent;
            break;
        }
    }
    // The digits, and the power of ten of the first one.
    std::string digits = std::to_string(mantissa);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int count = int(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += power;

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number is written with all its digits, exact (as printf's %.0f writes it).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", double(std::fabs(value)));
        fixed = whole;
    } else if (exponent >= 0)
        fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    else
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    return put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

bool sameLetters(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    // "inf", "infinity", "nan" and "nan(letters, digits or _)", in any case.
    if (sameLetters(p, last, "inf")) {
        p += sameLetters(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (sameLetters(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    // Digits, a point and digits (at least one digit in all), then an exponent if it is whole.
    const char* start = p;
    bool nonZero = false;
    int mantissaDigits = 0;
    for (; p != last && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'); ++p) {
        if (*p == '.') {
            if (std::find(start, p, '.') != p) break;
            continue;
        }
        ++mantissaDigits;
        nonZero = nonZero || *p != '0';
    }
    if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && std::isdigit(static_cast<unsigned char>(*q))) {
            while (q != last && std::isdigit(static_cast<unsigned char>(*q))) ++q;
            p = q;
        }
    }
    const std::string text(first, p);
    const T v = readBack<T>(text.c_str());
    // Too big for the type, or too small to tell from zero: the value is left as it was.
    if (std::isinf(v) || (v == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result portableToChars(char* first, char* last, float value) { return shortest(first, last, value); }
std::to_chars_result portableToChars(char* first, char* last, double value) { return shortest(first, last, value); }
std::from_chars_result portableFromChars(const char* first, const char* last, float& value) { return read(first, last, value); }
std::from_chars_result portableFromChars(const char* first, const char* last, double& value) { return read(first, last, value); }

}  // namespace compat
