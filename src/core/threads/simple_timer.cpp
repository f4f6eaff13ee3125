#include "core/threads/simple_timer.h"

#include "core/threads/member_thread.h"

namespace zjunksweep {

bool ZSimpleTimer::Start(ZSimpleTimerCallback& callback) {
  if (!stop_event_) return false;
  if (thread_ && WaitForSingleObject(thread_.get(), 0) == WAIT_TIMEOUT) return false;
  stop_event_.Reset();
  callback_ = &callback;
  thread_ = StartMemberThread(*this);
  return static_cast<bool>(thread_);
}

void ZSimpleTimer::Stop() {
  stop_event_.Set();
  JoinThread(thread_);
}

void ZSimpleTimer::Run() {
  if (!stop_event_.Wait(kWaitMilliseconds)) callback_->OnTimer();
}

}  // namespace zjunksweep
