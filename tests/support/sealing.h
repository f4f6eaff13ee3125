// The writer of sealed data files, which shares no code with the library's reader. Calls no Win32.
#pragma once

#include <string>
#include <string_view>

namespace zjunksweep {

std::string SealBytes(std::string_view payload);

}  // namespace zjunksweep
