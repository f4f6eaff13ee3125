// The settings and the one total that all engines of a process share.
#pragma once

#include <atomic>
#include <cstdint>

namespace zjunksweep {

class ZScanGlobals {
 public:
  static ZScanGlobals& Instance();

  bool IsFlagSet() const { return flag_; }
  void SetFlag(bool on) { flag_ = on; }

  uint64_t GetBytes() const { return bytes_; }
  void AddBytes(uint64_t count) { bytes_ += count; }
  void ResetBytes() { bytes_ = 0; }

 private:
  std::atomic<bool> flag_ = false;
  std::atomic<uint64_t> bytes_ = 0;
};

struct ZScanLayersState {
  bool enabled = false;
  // How deep a layers scan walks: 10, 20, 30, 40 or 50, drawn once per process.
  const int32_t layers;
};

ZScanLayersState& GetScanLayersState();

}  // namespace zjunksweep
