#pragma once

#include "core/platform/win32.h"

#include <string>

namespace zjunksweep {

// The whole text of a call `query(buffer, size)` that returns the length it wrote or, when the
// buffer is too small, a number from size - 1 up. Empty when the call fails.
std::wstring QuerySystemText(auto&& query) {
  constexpr size_t kLongestText = 1 << 16;
  for (std::wstring text(MAX_PATH, L'\0'); text.size() <= kLongestText;
       text.resize(text.size() * 2)) {
    const size_t length = query(text.data(), static_cast<DWORD>(text.size()));
    if (length + 1 < text.size()) return text.substr(0, length);
  }
  return {};
}

}  // namespace zjunksweep
