#include "engine/host_channel.h"

namespace zjunksweep {

void HostChannel::Deliver(const TrashEngineMessage& message) const {
  if (callback_ == nullptr) return;
  if (message.type < TrashEngineMessageType::kCleanBegin) {
    callback_->OnScanMessage(&message, 0);
  } else {
    callback_->OnCleanMessage(&message, 0);
  }
}

void HostChannel::SendProgress(uint32_t done, uint32_t total) const {
  constexpr uint64_t kWhole = 100;
  if (callback_ == nullptr) return;
  callback_->OnProgress(static_cast<uint32_t>(done >= total ? kWhole : done * kWhole / total));
}

bool HostChannel::ShouldContinue() {
  if (callback_ == nullptr) return !stopped_;
  const bool cancelled = callback_->IsCancelled() != 0;
  stopped_.store(cancelled, std::memory_order_relaxed);
  return !cancelled;
}

}  // namespace zjunksweep
