#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zjunksweep {

// The caller has checked that the number lies inside `bytes`. Every machine we build for is
// little-endian.
template <std::integral Number>
Number ReadLittleEndian(std::string_view bytes, size_t offset) {
  Number number = 0;
  std::memcpy(&number, bytes.data() + offset, sizeof number);
  return number;
}

}  // namespace zjunksweep
