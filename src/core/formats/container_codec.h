// The bytes of a rule-data container. Calls no Win32.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

struct TqDatLibEncodeRecord {
  uint32_t word_a = 1;
  uint32_t word_b = 0;
  std::string body;
  uint8_t scramble = 0xA5;
};

std::string EncodeContainer(const TqDatLibEncodeRecord& record);

// The plain body, or nothing when the file is damaged.
std::optional<std::string> DecodeContainer(std::string_view file);

}  // namespace zjunksweep
