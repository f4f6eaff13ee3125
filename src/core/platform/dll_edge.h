// What every object that is handed out of the library needs.
#pragma once

#include "core/platform/win32.h"

#include <atomic>

namespace zjunksweep {

// Runs the body of a slot, a callback or a thread. An exception (in practice, no memory) gives
// `failure` and goes no further.
template <typename Result>
Result GuardEdge(Result failure, auto&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

void GuardEdge(auto&& body) noexcept {
  GuardEdge(false, [&] {
    body();
    return true;
  });
}

// Starts with the reference of whoever creates the object.
class RefCount {
 public:
  ULONG Increment() { return ++count_; }

  // Deletes `owner` with the last reference.
  template <typename Owner>
  ULONG Release(Owner* owner) {
    const ULONG count = --count_;
    if (count == 0) delete owner;
    return count;
  }

 private:
  std::atomic<ULONG> count_ = 1;
};

}  // namespace zjunksweep
