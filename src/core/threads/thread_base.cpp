#include "core/threads/thread_base.h"

#include "core/threads/member_thread.h"

namespace zjunksweep {

bool ZVEThreadBase::Start() {
  if (IsStarted()) return true;
  stop_ = false;
  thread_ = StartMemberThread(*this);
  return IsStarted();
}

void ZVEThreadBase::Join() { JoinThread(thread_); }

void ZVEThreadBase::EndLoop() {
  stop_ = true;
  wake_event_.Set();
}

void ZVEThreadBase::Run() {
  while (!stop_) {
    wake_event_.Wait(wait_milliseconds_);
    OnWake();
  }
  OnExit();
}

}  // namespace zjunksweep
