#pragma once
// The browser build's C++ library (emscripten 3.1.6's libc++ 13) lacks a few C++20 pieces the code
// uses: std::bit_cast, and std::to_chars / std::from_chars for floats. This header, put in front of every
// file of that build (cmake/EmscriptenWeb.cmake), adds them with the standard's results: the shortest
// text that reads back as the same float, strict parsing (no spaces, no '+', no hexadecimal, the value
// untouched on failure). A library that has them declares its own and this adds nothing.
#include <bit>
#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
#endif

inline to_chars_result to_chars(char* first, char* last, float value) {
  char sci[48];
  int n = 0;
  // The fewest significant digits (1 to 9; nine always do) that read back as the same float.
  for (int digits = 1; digits <= 9; ++digits) {
    n = std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(sci, nullptr) == value) break;
  }
  std::string out(sci, n > 0 ? static_cast<size_t>(n) : 0);
  const size_t e = out.find('e');
  if (e != std::string::npos) {
    // The same digits in fixed notation; the shorter of the two is the answer, fixed on a tie.
    const bool negative = out[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
      if (out[i] != '.') digits += out[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(out.c_str() + e + 1);
    std::string fixed = negative ? "-" : "";
    if (exponent >= 0) {
      const size_t whole = static_cast<size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        fixed += digits + std::string(whole - digits.size(), '0');
      } else {
        fixed += digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    std::string scientific = (negative ? "-" : "") + digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    scientific += out.substr(e);
    out = fixed.size() <= scientific.size() ? fixed : scientific;
  }
  if (out.size() > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), errc()};
}

namespace nw_compat {
template <class T>
from_chars_result ParseFloat(const char* first, const char* last, T& value) {
  // strto* skips spaces and takes '+' and hexadecimal, which from_chars does not.
  if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
    return {first, errc::invalid_argument};
  const char* digits = first + (*first == '-' ? 1 : 0);
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) last = digits + 1;
  const std::string text(first, last);  // strto* needs a terminated text
  char* end = nullptr;
  errno = 0;
  const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                              : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc()};
}
}  // namespace nw_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return nw_compat::ParseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return nw_compat::ParseFloat(first, last, value);
}

}  // namespace std
#endif
