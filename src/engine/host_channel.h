#pragma once

#include <atomic>
#include <cstdint>

#include "zjunksweep/junk_sweep_engine.h"

namespace zjunksweep {

// The one way to the host's callback, which the host may exchange or take away during any call.
class HostChannel {
 public:
  void SetCallback(IZTrashEngineCallback* callback) { callback_ = callback; }
  bool has_callback() const { return callback_ != nullptr; }

  template <typename Message>
  void Send(const Message& message) const {
    Deliver(message.header);
  }
  void SendProgress(uint32_t done, uint32_t total) const;
  void SendCompletion() const { SendProgress(1, 1); }

  // While there is a callback, its answer replaces a stop that was asked for.
  bool ShouldContinue();
  // From any thread.
  void SetStopped(bool stopped) { stopped_ = stopped; }

 private:
  void Deliver(const TrashEngineMessage& message) const;

  IZTrashEngineCallback* callback_ = nullptr;
  std::atomic<bool> stopped_ = false;
};

}  // namespace zjunksweep
