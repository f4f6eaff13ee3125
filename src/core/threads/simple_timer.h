#pragma once

#include "core/platform/unique_resource.h"
#include "core/threads/event.h"

namespace zjunksweep {

class ZSimpleTimerCallback {
 public:
  // Runs on the timer's thread, so it should only set flags.
  virtual void OnTimer() = 0;

 protected:
  ~ZSimpleTimerCallback() = default;
};

// A watchdog that calls back once, three minutes after its start, unless it is stopped before.
class ZSimpleTimer {
 public:
  static constexpr DWORD kWaitMilliseconds = 180'000;

  ~ZSimpleTimer() { Stop(); }

  // False when the thread of the last start still runs, or a new one cannot be made.
  bool Start(ZSimpleTimerCallback& callback);
  // Afterwards the callback is not running and will not be called.
  void Stop();

  // The body of the thread.
  void Run();

 private:
  ZEvent stop_event_{ZEvent::Kind::kManualReset};
  ZSimpleTimerCallback* callback_ = nullptr;
  UniqueHandle thread_;
};

}  // namespace zjunksweep
