#pragma once

#include "core/platform/win32.h"

namespace zjunksweep {

// Sends a module's calls of one imported function to a replacement: how tests make the system fail,
// or stand in for what Wine lacks. A null module is the test program. To reach the real function
// from a hook on that, call `original`.
class ImportHook {
 public:
  template <typename Function>
  ImportHook(HMODULE module, const char* name, Function* replacement)
      : slot_(FindSlot(module, name)), original_(*slot_) {
    Store(reinterpret_cast<void*>(replacement));
  }
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;
  ~ImportHook() { Store(original_); }

  template <typename Function>
  Function* original() const {
    return reinterpret_cast<Function*>(original_);
  }

 private:
  static void** FindSlot(HMODULE module, const char* name);
  void Store(void* function);

  void** slot_;
  void* original_;
};

}  // namespace zjunksweep
