// A look at the moment that the library removes a file or folder, by its path or by its handle.
#pragma once

#include <functional>
#include <string>

#include "support/import_hook.h"

namespace zjunksweep {

// While it lives, `before` runs just before each removal that the module makes. One at a time, and
// made before the module's first removal in the process, which is when it finds the system's
// calls.
class RemovalHook {
 public:
  RemovalHook(HMODULE module, std::function<void()> before);
  ~RemovalHook();

 private:
  ImportHook delete_file_;
  ImportHook find_export_;
};

// While it lives, the module cannot hold a folder of that name open, as when another program keeps
// it open and shares it with nobody; Wine would let a folder be opened all the same. Made before
// the module's first removal in the process.
class RefusedHolds {
 public:
  RefusedHolds(HMODULE module, std::wstring folder_name);
  ~RefusedHolds();

 private:
  ImportHook find_export_;
};

}  // namespace zjunksweep
