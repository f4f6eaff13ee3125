#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zjunksweep {

class CGetEnvPath {
 public:
  // One path for each sub-folder of the folder before "%enum%", with the rest of the path behind
  // it. Nothing when the path's first pair of percent signs is another, or the folder is not
  // absolute. Masked percent signs stay masked, and those of the sub-folders' names are masked.
  static std::vector<std::wstring> ExpandEnumPattern(std::wstring_view path);
};

}  // namespace zjunksweep
