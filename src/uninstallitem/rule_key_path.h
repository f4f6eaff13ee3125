// The key paths of residual rules: a root's name, a backslash and a subkey. Each function gives
// nothing for a path without a backslash.
#pragma once

#include "core/platform/win32.h"

#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

struct RuleKey {
  HKEY root = nullptr;
  std::wstring subkey;
};

// For reading. Any root but HKEY_CURRENT_USER means HKEY_LOCAL_MACHINE.
std::optional<RuleKey> SplitRuleRegPath(std::wstring_view key_path);

// For deleting, where HKEY_USERS is known too and the subkey loses its empty elements. The root is
// null when the path names a hive in which we delete nothing.
std::optional<RuleKey> SplitRegPath(std::wstring_view key_path);

}  // namespace zjunksweep
