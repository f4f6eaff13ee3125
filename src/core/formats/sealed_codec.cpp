/*
 * Reads data that has a 32-byte header and a scrambled payload. Two checksums guard it: one over
 * the payload as stored, the other over the payload once descrambled. The second also seeds the
 * key stream, so descrambling needs nothing beyond the header.
 */
#include "core/formats/sealed_codec.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cstring>

namespace zjunksweep {
namespace {

constexpr std::array<char, 4> kMagic = {'Z', 'U', 'P', 'F'};
constexpr uint32_t kFormatTag = 0xAE120100;
constexpr uint32_t kCheckStart = 0x5A4A5357;
constexpr uint64_t kMultiplier = 6364136223846793005;
constexpr uint64_t kAddend = 1442695040888963407;
constexpr int kKeyBit = 32;

// Little-endian, like every machine we build for.
struct Header {
  std::array<char, 4> magic;
  uint32_t format_tag;
  uint32_t writer_words[3];
  uint32_t payload_size;
  // Also the seed of the scrambling.
  uint32_t plain_check;
  uint32_t stored_check;
};
// The header is filled by a plain memory copy, so its size and field order are the file format.
static_assert(sizeof(Header) == kSealedHeaderSize);

std::optional<Header> ReadHeader(std::string_view file) {
  Header header{};
  if (file.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, file.data(), sizeof header);
  if (header.magic != kMagic || header.format_tag != kFormatTag) return std::nullopt;
  return header;
}

uint32_t CheckValue(const std::string& bytes) {
  // An empty payload gives the start value itself, so both checks in the header must then equal
  // it.
  return static_cast<uint32_t>(
      crc32_z(kCheckStart, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

void Descramble(std::string& bytes, uint32_t seed) {
  const auto seed_bytes = std::bit_cast<std::array<uint8_t, 4>>(seed);
  uint64_t state = seed;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The state moves on before its first use, so even byte 0 gets a derived key. Overflow wraps
    // at 64 bits, which the sequence relies on.
    state = state * kMultiplier + kAddend;
    const auto key = static_cast<uint8_t>(state >> kKeyBit);
    // The seed's four bytes are used in turn: byte 5 is XORed with seed byte 1.
    bytes[i] = static_cast<char>(bytes[i] ^ key ^ seed_bytes[i % seed_bytes.size()]);
  }
}

}  // namespace

std::optional<uint64_t> ClaimedSealedSize(std::string_view start) {
  const auto header = ReadHeader(start);
  if (!header) return std::nullopt;
  // Widened first, because a payload size of 0xFFFFFFFF plus 32 does not fit in 32 bits.
  return uint64_t{header->payload_size} + sizeof(Header);
}

std::optional<std::string> DecodeSealed(std::string_view file) {
  const auto header = ReadHeader(file);
  // The subtraction cannot wrap, since ReadHeader has refused anything shorter than a header.
  if (!header || header->payload_size > file.size() - sizeof(Header)) return std::nullopt;
  std::string payload(file.substr(sizeof(Header), header->payload_size));
  if (CheckValue(payload) != header->stored_check) return std::nullopt;
  Descramble(payload, header->plain_check);
  if (CheckValue(payload) != header->plain_check) return std::nullopt;
  return payload;
}

}  // namespace zjunksweep
