// Reading numbers the way atoi does: white space, a sign, then digits up to the first character
// that is none; 0 without a digit. A number that does not fit becomes the nearest one that does,
// and a negative one wraps around in the unsigned forms.
#pragma once

#include <cstdint>
#include <string_view>

namespace zjunksweep {

int32_t ParseInt32(std::wstring_view text);
uint32_t ParseUInt32(std::wstring_view text);
int64_t ParseInt64(std::wstring_view text);
uint64_t ParseUInt64(std::wstring_view text);
// With or without "0x".
uint32_t ParseHex32(std::wstring_view text);

}  // namespace zjunksweep
