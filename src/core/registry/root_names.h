#pragma once

#include "core/platform/win32.h"

#include <string_view>

namespace zjunksweep {

// The six root keys under the names that the backup database stores.
class RegRootNameTable {
 public:
  // The name must be exact. Null when it is not in the table.
  static HKEY FindRoot(std::wstring_view name);
  // Empty when the key is not in the table.
  static std::wstring_view FindName(HKEY root);
};

// The long names in any case, but for that of the performance data. Null for any other text.
HKEY RegRootFromName(std::wstring_view name);

}  // namespace zjunksweep
