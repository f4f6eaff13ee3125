#pragma once

#include <cstring>
#include <string>

namespace zjunksweep {

// The bytes with a number, as wide as its type, written over them.
std::string Patched(std::string bytes, size_t offset, auto number) {
  std::memcpy(&bytes.at(offset), &number, sizeof number);
  return bytes;
}

}  // namespace zjunksweep
