#include "core/deletion/scan_globals.h"

#include "core/platform/win32.h"

#include <random>

namespace zjunksweep {
namespace {

// With a generator of its own: the C library's is shared with the host.
int32_t DrawLayers() {
  constexpr int32_t kStep = 10;
  constexpr uint32_t kChoices = 5;
  return static_cast<int32_t>(std::minstd_rand(GetTickCount())() % kChoices + 1) * kStep;
}

}  // namespace

ZScanGlobals& ZScanGlobals::Instance() {
  static ZScanGlobals instance;
  return instance;
}

ZScanLayersState& GetScanLayersState() {
  static ZScanLayersState state{.layers = DrawLayers()};
  return state;
}

}  // namespace zjunksweep
