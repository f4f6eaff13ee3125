#include "core/threads/path_lock.h"

#include <string>

#include "core/text/letter_case.h"

namespace zjunksweep {

ScopedPathLock::ScopedPathLock(std::wstring_view path, DWORD milliseconds, const ZEvent* give_up) {
  const std::wstring name = L"ZJunkSweepPath" + std::to_wstring(HashNoCase()(path));
  mutex_ = UniqueHandle(CreateMutexW(nullptr, FALSE, name.c_str()));
  if (!mutex_) return;
  const HANDLE handles[] = {mutex_.get(), give_up != nullptr ? give_up->get() : nullptr};
  const DWORD count = handles[1] != nullptr ? 2 : 1;
  const DWORD result = WaitForMultipleObjects(count, handles, FALSE, milliseconds);
  has_turn_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0;
}

ScopedPathLock::~ScopedPathLock() {
  if (mutex_ && has_turn_) ReleaseMutex(mutex_.get());
}

}  // namespace zjunksweep
