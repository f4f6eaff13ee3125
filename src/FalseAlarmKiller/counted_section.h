// The sections of the filter's INI text: a key "count", and the keys "1" up to that number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/ini_text.h"

namespace zjunksweep {

struct CountedSection {
  uint32_t count = 0;
  // Of the keys that are there, in the order of their numbers.
  std::vector<std::wstring> values;
};

// The work grows with the keys that the text has, whatever count it claims.
CountedSection ReadCountedSection(const IniText& text, const wchar_t* name);

}  // namespace zjunksweep
