#include "core/threads/path_lock.h"

#include <optional>
#include <string>

#include "core/files/normal_path.h"

namespace zjunksweep {
namespace {

constexpr DWORD kRetryMilliseconds = 20;

// Another has the turn, or has just given it up and its lock file is still being removed.
bool IsTurnOfOther(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

UniqueHandle OpenLockFile(const std::wstring& path) {
  return UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                  nullptr));
}

}  // namespace

ScopedPathLock::ScopedPathLock(std::wstring_view path, DWORD milliseconds, const ZEvent* give_up) {
  // One spelling for every path of the file, short names and all.
  const std::optional<std::wstring> file = NormalizePath(path);
  if (!file) return;
  const std::wstring lock_path = *file + L".lock";
  for (DWORD waited = 0;; waited += kRetryMilliseconds) {
    lock_file_ = OpenLockFile(lock_path);
    if (lock_file_ || !IsTurnOfOther(GetLastError())) return;
    if (milliseconds != INFINITE && waited >= milliseconds) return;
    if (give_up != nullptr ? give_up->Wait(kRetryMilliseconds) : (Sleep(kRetryMilliseconds), false))
      return;
  }
}

}  // namespace zjunksweep
