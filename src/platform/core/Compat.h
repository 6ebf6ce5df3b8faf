// What the standard libraries of both builds (the desktop's and the browser's, whose library
// has no <coroutine>, no std::bit_cast and no float to_chars/from_chars) give alike: the
// coroutine types as coro::, compat::bitCast, and compat::toChars/fromChars for every number.
#pragma once
#include <charconv>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif

namespace compat {

template <class To, class From>
To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

// The shortest text that reads back as the same value, fixed or with an exponent, whichever is
// shorter (fixed when they tie), as std::to_chars(first, last, value) writes it; and a number
// read from text as std::from_chars(first, last, value) reads it (general format, C locale).
// Built on the C library, for a standard library that has not got them.
std::to_chars_result portableToChars(char* first, char* last, float value);
std::to_chars_result portableToChars(char* first, char* last, double value);
std::from_chars_result portableFromChars(const char* first, const char* last, float& value);
std::from_chars_result portableFromChars(const char* first, const char* last, double& value);

#if defined(__cpp_lib_to_chars)
constexpr bool HasFloatCharconv = true;
#else
constexpr bool HasFloatCharconv = false;
#endif

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T> && !HasFloatCharconv)
        return portableToChars(first, last, value);
    else
        return std::to_chars(first, last, value);
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T> && !HasFloatCharconv)
        return portableFromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
}

}  // namespace compat
