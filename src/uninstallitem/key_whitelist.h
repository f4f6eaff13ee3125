#pragma once

#include "uninstallitem/rule_key_path.h"

namespace zjunksweep {

// Whether a key from `SplitRegPath` is the root of a hive or one of the system's own keys. What
// lies below such a key is not protected.
bool IsWhitelistedKey(const RuleKey& key);

}  // namespace zjunksweep
