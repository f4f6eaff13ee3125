#pragma once

#include <cstdint>
#include <random>

namespace zjunksweep {

// One of the numbers from 0 up to `count` less one. With a generator of its own: the C library's is
// shared with the host.
inline uint32_t DrawBelow(uint32_t count, uint32_t seed) {
  return std::minstd_rand(seed)() % count;
}

}  // namespace zjunksweep
