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

// For reading, under the root that the path names by its full name in any case. The root is null
// when it is no root of the system's, such as a misspelt one, which no rule may take for another.
std::optional<RuleKey> SplitRuleRegPath(std::wstring_view key_path);

// For deleting, where the subkey loses its empty elements. The root is null unless it is
// HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER or HKEY_USERS.
std::optional<RuleKey> SplitRegPath(std::wstring_view key_path);

}  // namespace zjunksweep
