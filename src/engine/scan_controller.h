#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "ConfigParser/configure_manager.h"
#include "EnumDisk/soft_disk_cache.h"
#include "FalseAlarmKiller/false_alarm_killer.h"
#include "ResultObject/scanner_callback.h"
#include "ResultObject/soft_item_result.h"
#include "ScanObject/work_item.h"
#include "reg_clean/registry_data.h"

namespace zjunksweep {

// Scans and cleans single items, and keeps the newest result of each. What the false-alarm filter
// has withdrawn is neither scanned nor cleaned.
class ScanController {
 public:
  ScanController(ZTrashConfigureManager& configure_manager, ZJunkSweepFalseAlarmKiller& filter,
                 IZScannerCallback& callback)
      : configure_manager_(configure_manager), filter_(filter), callback_(callback) {}

  // An item that cannot be scanned keeps the result it had. `disk_cache` may be null.
  void ScanItem(uint32_t item_id, ISoftDiskCacheScanerMgr* disk_cache);
  // What this one clean removed.
  TrashTally CleanItem(uint32_t item_id, RunningProgramPolicy policy);

  // Null when there is none. Valid until the item is scanned again or the results are cleared.
  IZSoftItemResult* FindResult(uint32_t item_id) const;
  // Zeros without a result.
  TrashTally GetItemSize(uint32_t item_id) const;
  // False without a result.
  bool IsProgramRunning(uint32_t item_id) const;

  // `visit` takes the item id and its result.
  void ForEachResult(const auto& visit) const {
    for (const auto& [item_id, result] : results_) visit(item_id, *result);
  }
  void ClearResults() { results_.clear(); }
  // From here on the registry items hand out again what earlier scans found.
  void BeginScan() { registry_places_.clear(); }

 private:
  bool IsWithdrawn(uint32_t item_id);
  std::unique_ptr<IJunkSweepWorkItem> CreateWorkItem(uint32_t item_id,
                                                     ISoftDiskCacheScanerMgr* disk_cache);

  ZTrashConfigureManager& configure_manager_;
  ZJunkSweepFalseAlarmKiller& filter_;
  IZScannerCallback& callback_;
  std::unordered_map<uint32_t, std::unique_ptr<IZSoftItemResult>> results_;
  // What the registry items of this scan found, so that each place is one item's.
  CRegistryData::FoundPlaces registry_places_;
};

}  // namespace zjunksweep
