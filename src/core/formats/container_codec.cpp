/*
 * Converts between a plain body and a container, which is an 80-byte header followed by the body
 * with each byte XORed with one value. The encoder derives the sizes from the body and stores the
 * XOR value in the header. The decoder checks the sizes against the bytes it was given before it
 * undoes the XOR.
 */
#include "core/formats/container_codec.h"

#include <array>
#include <cstring>

namespace zjunksweep {
namespace {

constexpr std::array<char, 4> kMagic = {'H', 'L', 'Q', 'T'};
constexpr uint32_t kScrambledEncoding = 1;

// Little-endian, like every machine we build for.
struct Header {
  std::array<char, 4> magic = kMagic;
  uint32_t header_size = sizeof(Header);
  uint32_t word_a = 0;
  uint32_t word_b = 0;
  uint32_t fixed_words[2] = {1, 1};
  uint32_t file_size = 0;
  uint32_t reserved_words[2] = {};
  uint32_t body_offset = sizeof(Header);
  uint32_t body_size = 0;
  uint32_t encoding = kScrambledEncoding;
  uint8_t scramble = 0;
  // 49 bytes come before these 31, which makes 80 without padding.
  uint8_t reserved_bytes[31] = {};
};
static_assert(sizeof(Header) == 80);

// Its own inverse.
std::string Scramble(std::string_view bytes, uint8_t value) {
  std::string result(bytes);
  // With 0xA5, the byte 0x41 becomes 0xE4, and a second pass gives 0x41 again.
  for (char& byte : result) byte = static_cast<char>(byte ^ value);
  return result;
}

}  // namespace

std::string EncodeContainer(const TqDatLibEncodeRecord& record) {
  const Header header{
      .word_a = record.word_a,
      .word_b = record.word_b,
      .file_size = static_cast<uint32_t>(sizeof(Header) + record.body.size()),
      .body_size = static_cast<uint32_t>(record.body.size()),
      .scramble = record.scramble,
  };
  return std::string(reinterpret_cast<const char*>(&header), sizeof header) +
         Scramble(record.body, record.scramble);
}

std::optional<std::string> DecodeContainer(std::string_view file) {
  Header header;
  if (file.size() < sizeof header) return std::nullopt;
  std::memcpy(&header, file.data(), sizeof header);
  // The size must match exactly, so a file that was cut or added to is refused. The sum is made in
  // 64 bits: in 32, an offset of 0xFFFFFFFF and a size of 2 would wrap to 1 and pass, and substr
  // would throw.
  if (header.magic != kMagic || header.file_size != file.size() ||
      header.encoding != kScrambledEncoding ||
      uint64_t{header.body_offset} + header.body_size > file.size()) {
    return std::nullopt;
  }
  return Scramble(file.substr(header.body_offset, header.body_size), header.scramble);
}

}  // namespace zjunksweep
