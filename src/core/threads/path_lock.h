#pragma once

#include <string_view>

#include "core/platform/unique_resource.h"
#include "core/threads/event.h"

namespace zjunksweep {

// Far longer than reading or replacing a file takes; only a process that hangs keeps its turn so
// long.
inline constexpr DWORD kLongestPathTurnMilliseconds = 10'000;

// The turn of one thread, among all processes of one logon, at a file with a fixed
// name. Where the system gives no such lock, the thread has its turn at once.
class [[nodiscard]] ScopedPathLock {
 public:
  // Waits for so long, or until `give_up` is signalled.
  ScopedPathLock(std::wstring_view path, DWORD milliseconds, const ZEvent* give_up = nullptr);
  ScopedPathLock(const ScopedPathLock&) = delete;
  ScopedPathLock& operator=(const ScopedPathLock&) = delete;
  ~ScopedPathLock();

  // False when the wait ended while it was someone else's turn.
  explicit operator bool() const { return has_turn_; }

 private:
  UniqueHandle mutex_;
  bool has_turn_ = true;
};

}  // namespace zjunksweep
