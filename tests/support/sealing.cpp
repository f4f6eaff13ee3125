#include "support/sealing.h"

#include <cstdint>

namespace zjunksweep {
namespace {

uint32_t CheckValue(std::string_view bytes) {
  uint32_t value = ~0x5A4A5357u;
  for (const char byte : bytes) {
    value ^= static_cast<uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) value = value >> 1 ^ (value & 1 ? 0xEDB88320 : 0);
  }
  return ~value;
}

}  // namespace

std::string SealBytes(std::string_view payload) {
  const uint32_t seed = CheckValue(payload);
  std::string stored;
  uint64_t state = seed;
  for (const char byte : payload) {
    state = state * 6364136223846793005 + 1442695040888963407;
    const auto key = static_cast<uint8_t>(state >> 32 ^ seed >> stored.size() % 4 * 8);
    stored += static_cast<char>(byte ^ key);
  }
  const uint32_t fields[] = {0xAE120100,        1, 2, 3, static_cast<uint32_t>(stored.size()), seed,
                             CheckValue(stored)};
  return "ZUPF" + std::string(reinterpret_cast<const char*>(fields), sizeof fields) + stored;
}

}  // namespace zjunksweep
