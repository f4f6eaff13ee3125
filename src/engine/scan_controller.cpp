#include "engine/scan_controller.h"

#include <utility>

#include "engine/work_item_factory.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {

bool ScanController::IsWithdrawn(uint32_t item_id) {
  filter_.EnsureLoaded();
  return filter_.IsSoftFiltered(item_id);
}

std::unique_ptr<IJunkSweepWorkItem> ScanController::CreateWorkItem(
    uint32_t item_id, ISoftDiskCacheScanerMgr* disk_cache) {
  if (!configure_manager_.is_loaded() || IsWithdrawn(item_id)) return nullptr;
  std::optional<ZTrashSoftScanConfig> config = configure_manager_.BuildSoftScanRules(item_id);
  if (!config) return nullptr;
  return IsBuiltInItem(item_id)
             ? CreateBuiltInWorkItem(std::move(*config), callback_, filter_, registry_places_)
             : CreateRuleWorkItem(std::move(*config), callback_, disk_cache);
}

void ScanController::ScanItem(uint32_t item_id, ISoftDiskCacheScanerMgr* disk_cache) {
  const std::unique_ptr<IJunkSweepWorkItem> work_item = CreateWorkItem(item_id, disk_cache);
  if (!work_item) return;
  for (const uint32_t sub_id : filter_.GetRuleTargets(item_id)) work_item->ExcludeSubId(sub_id);
  if (work_item->Scan()) results_.insert_or_assign(item_id, work_item->TakeScanResult());
}

TrashTally ScanController::CleanItem(uint32_t item_id, RunningProgramPolicy policy) {
  IZSoftItemResult* result = FindResult(item_id);
  if (result == nullptr || IsWithdrawn(item_id)) return {};
  for (const uint32_t sub_id : filter_.GetRuleTargets(item_id)) result->ExcludeSubId(sub_id);
  if (!callback_.ShouldContinue() || !result->PrepareClean(policy)) return {};
  return result->Clean(callback_);
}

IZSoftItemResult* ScanController::FindResult(uint32_t item_id) const {
  const auto found = results_.find(item_id);
  return found != results_.end() ? found->second.get() : nullptr;
}

TrashTally ScanController::GetItemSize(uint32_t item_id) const {
  const IZSoftItemResult* result = FindResult(item_id);
  return result != nullptr ? result->GetFoundSize() : TrashTally();
}

bool ScanController::IsProgramRunning(uint32_t item_id) const {
  const IZSoftItemResult* result = FindResult(item_id);
  return result != nullptr && result->IsProgramRunning();
}

}  // namespace zjunksweep
