// The bytes of a sealed data file. Calls no Win32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

inline constexpr size_t kSealedHeaderSize = 32;

// The size of header and payload together, as a file that begins with these bytes claims it.
// Nothing when they are no header.
std::optional<uint64_t> ClaimedSealedSize(std::string_view start);

// The plain payload, or nothing when the file is damaged. What follows the payload is ignored.
std::optional<std::string> DecodeSealed(std::string_view file);

}  // namespace zjunksweep
