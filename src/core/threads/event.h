#pragma once

#include "core/platform/win32.h"

#include "core/platform/unique_resource.h"

namespace zjunksweep {

// Starts unsignalled. One that the system could not make is false, and every wait on it fails.
class ZEvent {
 public:
  enum class Kind { kAutoReset, kManualReset };

  explicit ZEvent(Kind kind)
      : event_(CreateEventW(nullptr, kind == Kind::kManualReset, FALSE, nullptr)) {}

  explicit operator bool() const { return static_cast<bool>(event_); }
  HANDLE get() const { return event_.get(); }

  void Set() const { SetEvent(get()); }
  void Reset() const { ResetEvent(get()); }
  // Whether it was signalled in time.
  bool Wait(DWORD milliseconds = INFINITE) const {
    return WaitForSingleObject(get(), milliseconds) == WAIT_OBJECT_0;
  }

 private:
  UniqueHandle event_;
};

}  // namespace zjunksweep
