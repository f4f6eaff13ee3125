#pragma once

#include <atomic>

#include "core/platform/unique_resource.h"
#include "core/threads/event.h"

namespace zjunksweep {

// A worker with one thread, which does a pass of work after each wait until its loop is ended. The
// derived class joins the thread before it is destroyed.
class ZVEThreadBase {
 public:
  // The body of the thread.
  virtual void Run();

 protected:
  explicit ZVEThreadBase(DWORD wait_milliseconds) : wait_milliseconds_(wait_milliseconds) {}
  ~ZVEThreadBase() = default;

  // These three are for the owner's thread. A worker counts as started until it is joined, also
  // when its loop has ended, and `Start` then starts nothing. False when no thread could be made.
  bool Start();
  bool IsStarted() const { return static_cast<bool>(thread_); }
  void Join();

  // For either thread. A pass that is under way is finished.
  void EndLoop();

  virtual void OnWake() = 0;
  virtual void OnExit() = 0;

 private:
  const DWORD wait_milliseconds_;
  std::atomic<bool> stop_ = false;
  ZEvent wake_event_{ZEvent::Kind::kAutoReset};
  UniqueHandle thread_;
};

}  // namespace zjunksweep
