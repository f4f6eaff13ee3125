#pragma once

#include <string_view>

#include "core/platform/unique_resource.h"
#include "core/threads/event.h"

namespace zjunksweep {

// Far longer than reading or replacing a file takes; only a process that hangs keeps its turn so
// long.
inline constexpr DWORD kLongestPathTurnMilliseconds = 10'000;

// The turn of one thread, among all processes of all sessions, at one file, however its path is
// spelt. The turn is an open of a lock file beside it that shares nothing and goes with its last
// handle, so only those who may write the file's folder can take or keep it, and a process that
// ends gives it up.
class [[nodiscard]] ScopedPathLock {
 public:
  // Waits for so long, or until `give_up` is signalled.
  ScopedPathLock(std::wstring_view path, DWORD milliseconds, const ZEvent* give_up = nullptr);

  // False when no turn was had: the wait ended while it was someone else's, or the lock file could
  // not be made.
  explicit operator bool() const { return static_cast<bool>(lock_file_); }

 private:
  UniqueHandle lock_file_;
};

}  // namespace zjunksweep
