#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text/encoding.h"

namespace zjunksweep {

// A fixture that cannot be set up throws, which fails the test or ends the benchmark.
inline void Require(bool condition, std::wstring_view what) {
  const DWORD error = GetLastError();
  if (!condition)
    throw std::runtime_error(WideToUtf8String(what) + ": error " + std::to_string(error));
}

}  // namespace zjunksweep
