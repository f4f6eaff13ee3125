// The registry places that are never reported.
#pragma once

#include <string>
#include <vector>

#include "core/text/ini_text.h"

namespace zjunksweep {

// The built-in places and those of the filter's INI text, as paths in lower case. None is empty.
std::vector<std::wstring> LoadRegFilter(const IniText& text);

}  // namespace zjunksweep
