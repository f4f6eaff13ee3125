// Characters by their codes in ASCII, whatever the locale. Calls no Win32.
#pragma once

#include <cstdint>

namespace zjunksweep {

inline constexpr uint32_t kLastAscii = 0x7F;

template <typename Char>
constexpr Char ToLowerAscii(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c + ('a' - 'A')) : c;
}

constexpr bool IsAsciiLetter(auto c) { return ToLowerAscii(c) >= 'a' && ToLowerAscii(c) <= 'z'; }
constexpr bool IsAsciiDigit(auto c) { return c >= '0' && c <= '9'; }

}  // namespace zjunksweep
