#pragma once

#include "core/platform/win32.h"

namespace zjunksweep {

// An in-process lock that its owner may take again.
class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;
  ~CriticalSection() { DeleteCriticalSection(&section_); }

 private:
  friend class ScopedLock;
  CRITICAL_SECTION section_{};
};

class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(CriticalSection& lock) : section_(&lock.section_) {
    EnterCriticalSection(section_);
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ~ScopedLock() { LeaveCriticalSection(section_); }

 private:
  CRITICAL_SECTION* section_;
};

}  // namespace zjunksweep
