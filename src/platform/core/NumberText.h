// Reading a number from text the one way every reader here wants it: the whole text is the
// number, with no spaces, no leading '+' and nothing after it, always in the C locale. A
// float or double must also be finite ("inf" and "nan" are not numbers here). On failure
// the value is left as it was.
#pragma once
#include "platform/core/Compat.h"

#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

// What reading a number found: the number; text that is not one; digits that do not fit the
// type (a float or double too small to tell from zero included), even with more text after
// them; or an infinity or not-a-number.
enum class NumberRead { Ok, NotANumber, OutOfRange, NotFinite };

template <class T>
NumberRead readWhole(std::string_view text, T& value) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    T v{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = compat::fromChars(text.data(), end, v);
    if (ec == std::errc::result_out_of_range) return NumberRead::OutOfRange;
    if (ec != std::errc() || ptr != end) return NumberRead::NotANumber;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return NumberRead::NotFinite;
    value = v;
    return NumberRead::Ok;
}

// Whether the whole text is a number of T (and then `value` is it).
template <class T>
bool parseWhole(std::string_view text, T& value) {
    return readWhole(text, value) == NumberRead::Ok;
}
