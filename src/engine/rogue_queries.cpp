// What the host can ask about rogue software.
#include "ScanObject/rogue_soft_scanner.h"
#include "engine/junk_sweep_engine.h"

namespace zjunksweep {

HRESULT ZJunkSweepEngine::GetRogueSoftInfo(uint32_t item_id, uint32_t index, const wchar_t** name,
                                           const wchar_t** processes, uint32_t /*reserved*/) {
  return GuardEdge(E_FAIL, [&] {
    if (!IsRogueSoftItem(item_id)) return E_INVALIDARG;
    if (name == nullptr || processes == nullptr) return kEngineBadArgument;
    const RogueRecord* record = ZRogueSoftScanner::Instance().GetRogueSoftInfo(item_id, index);
    if (record == nullptr) return E_FAIL;
    *name = record->soft_name.c_str();
    *processes = record->process_names.c_str();
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::GetRogueTypeCount(uint32_t* count) {
  return GuardEdge(E_FAIL, [&] {
    if (count == nullptr) return E_FAIL;
    *count = ZRogueSoftScanner::Instance().list().GetTypeCount();
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::GetRogueType(uint32_t index, const wchar_t** description,
                                       uint32_t* type_id) {
  return GuardEdge(E_FAIL, [&] {
    const RogueSoftType* type = ZRogueSoftScanner::Instance().list().GetTypeByIndex(index);
    if (type == nullptr || description == nullptr || type_id == nullptr) return E_FAIL;
    *description = type->description.c_str();
    *type_id = static_cast<uint32_t>(type->id);
    return S_OK;
  });
}

}  // namespace zjunksweep
