#pragma once

#include <optional>

namespace zjunksweep {

// Whether this is 64-bit Windows. Asked once.
bool IsWow64();

// The value that undoes it; null is a real one. Nothing when redirection was not switched off.
std::optional<void*> DisableWow64FsRedirection();
bool RevertWow64FsRedirection(void* saved);

// Shows the calling thread the real 64-bit system folders. Keep it to single file-system calls:
// no system module can be loaded meanwhile.
class [[nodiscard]] ScopedNoFsRedirection {
 public:
  ScopedNoFsRedirection() = default;
  ScopedNoFsRedirection(const ScopedNoFsRedirection&) = delete;
  ScopedNoFsRedirection& operator=(const ScopedNoFsRedirection&) = delete;
  ~ScopedNoFsRedirection();

 private:
  std::optional<void*> saved_ = DisableWow64FsRedirection();
};

}  // namespace zjunksweep
