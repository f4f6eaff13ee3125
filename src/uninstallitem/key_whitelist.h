#pragma once

#include "core/registry/reg_key.h"
#include "uninstallitem/rule_key_path.h"

namespace zjunksweep {

enum class KeyProtection {
  kNone,
  // The root of a hive or one of the system's own keys. What lies below it is not protected.
  kProtected,
  // Neither the key nor its parent lets us see which key it is.
  kUnknown,
};

// For a key from `SplitRegPath` in `view`, judged by its path's text and by the key that it is,
// whatever the spelling, the view or the links on the way. A key that is missing is not protected.
KeyProtection GetKeyProtection(const RuleKey& key, RegView view);

}  // namespace zjunksweep
