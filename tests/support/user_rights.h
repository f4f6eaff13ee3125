// What the user whose programs run unelevated may do, as Windows would answer it.
#pragma once

#include "core/platform/win32.h"

#include "support/import_hook.h"

namespace zjunksweep {

// While this lives, every access check of the module finds that the user may read and write but
// delete nothing, as in another vendor's folder. Wine keeps no access lists on folders, and so
// grants the user everything.
class UserMayNotDelete {
 public:
  explicit UserMayNotDelete(HMODULE module);

 private:
  ImportHook hook_;
};

}  // namespace zjunksweep
