// What the host can ask about rogue software.
#include "engine/junk_sweep_engine.h"

namespace zjunksweep {

HRESULT ZJunkSweepEngine::GetRogueSoftInfo(uint32_t item_id, uint32_t /*index*/,
                                           const wchar_t** /*name*/, const wchar_t** /*processes*/,
                                           uint32_t /*reserved*/) {
  return IsRogueSoftItem(item_id) ? E_FAIL : E_INVALIDARG;
}

HRESULT ZJunkSweepEngine::GetRogueTypeCount(uint32_t* count) {
  if (count == nullptr) return E_FAIL;
  *count = 0;
  return S_OK;
}

HRESULT ZJunkSweepEngine::GetRogueType(uint32_t /*index*/, const wchar_t** /*description*/,
                                       uint32_t* /*type_id*/) {
  return E_FAIL;
}

}  // namespace zjunksweep
