// What the host can ask about the last scan and the last clean.
#include <algorithm>
#include <iterator>

#include "engine/junk_sweep_engine.h"
#include "engine/out_values.h"

namespace zjunksweep {

HRESULT ZJunkSweepEngine::GetItemTrashSize(uint32_t item_id, uint64_t* bytes) {
  if (bytes == nullptr) return kEngineBadArgument;
  const IZSoftItemResult* result = controller_.FindResult(item_id);
  return result != nullptr ? WriteRequired(bytes, result->GetFoundSize().bytes) : E_FAIL;
}

HRESULT ZJunkSweepEngine::GetCategoryTrashSize(uint32_t category_id, uint64_t* bytes) {
  TrashTally found;
  JointTally joint;
  for (const uint32_t item_id : GetSelectedItems(category_id)) {
    if (const IZSoftItemResult* result = controller_.FindResult(item_id))
      found += joint.Add(item_id, *result);
  }
  return WriteRequired(bytes, found.bytes);
}

HRESULT ZJunkSweepEngine::GetRemainingTrashSize(uint64_t* bytes) {
  if (bytes == nullptr) return S_FALSE;
  *bytes = found_bytes_ - std::min(found_bytes_, excluded_bytes_ + cleaned_bytes_);
  return S_OK;
}

HRESULT ZJunkSweepEngine::QueryItemDetails(uint32_t item_id, uint32_t* count) {
  if (count == nullptr) return kEngineBadArgument;
  detail_rows_.clear();
  *count = 0;
  const IZSoftItemResult* result = controller_.FindResult(item_id);
  if (result == nullptr) return E_FAIL;
  return GuardEdge(E_FAIL, [&] {
    detail_rows_.reserve(result->GetSubItemList().size());
    for (const auto& entry : result->GetSubItemList()) {
      detail_rows_.push_back(
          {entry->GetKind(), entry->GetSize(), entry->GetFileTime(), entry->GetPath()});
    }
    return WriteRequired(count, detail_rows_.size());
  });
}

HRESULT ZJunkSweepEngine::GetItemDetail(uint32_t index, EntryKind* kind, uint64_t* bytes,
                                        FILETIME* created, const wchar_t** path) {
  if (index >= detail_rows_.size()) return kEngineBadArgument;
  const ItemDetailRow& row = detail_rows_[index];
  WriteIfAsked(kind, row.kind);
  WriteIfAsked(bytes, row.size);
  WriteIfAsked(created, row.time);
  WriteIfAsked(path, row.path.c_str());
  return S_OK;
}

BOOL ZJunkSweepEngine::IsItemProgramRunning(uint32_t item_id) {
  return GuardEdge(false, [&] { return controller_.IsProgramRunning(item_id); });
}

HRESULT ZJunkSweepEngine::IsItemProgramRunningEx(uint32_t item_id, uint32_t* running) {
  return GuardEdge(E_FAIL,
                   [&] { return WriteRequired(running, controller_.IsProgramRunning(item_id)); });
}

void ZJunkSweepEngine::GetCleanResult(uint32_t* count, uint64_t* bytes) {
  WriteIfAsked(count, last_clean_.count);
  WriteIfAsked(bytes, last_clean_.bytes);
}

HRESULT ZJunkSweepEngine::GetSkippedItemCount(uint32_t* count) {
  return WriteRequired(count, skipped_items_.size());
}

HRESULT ZJunkSweepEngine::GetSkippedItem(uint32_t index, uint32_t* item_id, uint64_t* bytes) {
  if (item_id == nullptr || index >= skipped_items_.size()) return kEngineBadArgument;
  const auto& [id, found_bytes] = *std::next(skipped_items_.begin(), index);
  *item_id = id;
  WriteIfAsked(bytes, found_bytes);
  return S_OK;
}

}  // namespace zjunksweep
