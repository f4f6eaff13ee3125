#pragma once

#include <cstdint>

namespace zjunksweep {

// How much was found or cleaned.
struct TrashTally {
  TrashTally& operator+=(const TrashTally& other) {
    count += other.count;
    bytes += other.bytes;
    return *this;
  }

  uint32_t count = 0;
  uint64_t bytes = 0;
};

}  // namespace zjunksweep
