#pragma once
// Included before every C++ file of the browser build (web/CMakeLists.txt
// passes -include): the C++20 library pieces the game's sources use that the
// libc++ of Debian's emscripten 3.1.6 (libc++ 13) does not have yet. Each is
// defined only while the library's own feature-test macro is missing, so a
// newer emscripten uses its own.
#ifdef __cplusplus

#include <version>

#ifndef __cpp_lib_bit_cast
#include <type_traits>
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#ifndef __cpp_lib_three_way_comparison
// Lets `auto operator<=>(...) const = default` compare string members.
#include <compare>
#include <string>
namespace std {
template <class C, class T, class A>
strong_ordering operator<=>(const basic_string<C, T, A>& a, const basic_string<C, T, A>& b) noexcept {
    return a.compare(b) <=> 0;
}
}  // namespace std
#endif

#ifndef __cpp_lib_to_chars
// Floating-point from_chars (general format) on strtod, which in the browser
// build always runs in the "C" locale. Like from_chars, it takes no leading
// spaces and no plus sign.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
namespace std {
namespace web_compat {
template <class F>
from_chars_result parseFloat(const char* first, const char* last, F& value, F (*parse)(const char*, char**)) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const F parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}
}  // namespace web_compat
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return web_compat::parseFloat<double>(first, last, value, [](const char* s, char** e) { return strtod(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return web_compat::parseFloat<float>(first, last, value, [](const char* s, char** e) { return strtof(s, e); });
}
}  // namespace std
#endif

#endif
