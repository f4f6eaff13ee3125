#include "core/deletion/scan_globals.h"

#include "core/platform/win32.h"

#include "core/platform/random_draw.h"

namespace zjunksweep {
namespace {

int32_t DrawLayers() {
  constexpr int32_t kStep = 10;
  constexpr uint32_t kChoices = 5;
  return static_cast<int32_t>(DrawBelow(kChoices, GetTickCount()) + 1) * kStep;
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
