#pragma once

#include <atomic>
#include <climits>
#include <cstdlib>

#include "support/import_hook.h"
#include "support/library.h"

namespace zjunksweep {

// While this lives, `failing_count` of the library's allocations fail, on whatever thread, after
// `allowed_count` have succeeded.
class ScarceMemory {
 public:
  ScarceMemory(const Library& library, int allowed_count, int failing_count = INT_MAX)
      : malloc_(library.module(), "malloc", Allocate),
        calloc_(library.module(), "calloc", AllocateZeroed),
        realloc_(library.module(), "realloc", Reallocate) {
    allowed_count_ = allowed_count;
    failing_count_ = failing_count;
    count_ = 0;
  }

  int requests() const { return count_; }

 private:
  static bool Fails() {
    const int beyond = count_++ - allowed_count_;
    return beyond >= 0 && beyond < failing_count_;
  }

  static void* Allocate(size_t size) { return Fails() ? nullptr : std::malloc(size); }
  static void* AllocateZeroed(size_t count, size_t size) {
    return Fails() ? nullptr : std::calloc(count, size);
  }
  static void* Reallocate(void* block, size_t size) {
    return Fails() ? nullptr : std::realloc(block, size);
  }

  static inline std::atomic<int> count_;
  static inline int allowed_count_;
  static inline int failing_count_;

  ImportHook malloc_;
  ImportHook calloc_;
  ImportHook realloc_;
};

}  // namespace zjunksweep
