// Folder links as Windows makes its own.
#pragma once

#include "core/platform/win32.h"

#include "support/import_hook.h"

namespace zjunksweep {

// While this lives, every owner that the module asks for is LocalSystem, as it is of the links that
// Windows makes. Wine answers the current user for every file.
class SystemOwnedLinks {
 public:
  explicit SystemOwnedLinks(HMODULE module);

  // How often the module has asked.
  static int queries();

 private:
  ImportHook hook_;
};

}  // namespace zjunksweep
