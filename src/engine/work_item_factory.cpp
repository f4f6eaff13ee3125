#include "engine/work_item_factory.h"

#include <utility>

#include "ScanObject/recycle_bin_work_item.h"
#include "ScanObject/regedit_work_item.h"
#include "ScanObject/rogue_soft_work_item.h"
#include "ScanObject/xml_scan_work_item.h"
#include "zjunksweep/built_in_ids.h"

namespace zjunksweep {

std::unique_ptr<IJunkSweepWorkItem> CreateBuiltInWorkItem(
    ZTrashSoftScanConfig config, IZScannerCallback& callback,
    const ZJunkSweepFalseAlarmKiller& filter, CRegistryData::FoundPlaces& registry_places) {
  config.remove_repeat = false;
  if (config.soft_id == kRecycleBinItem) {
    config.gid = kRecycleBinCategory;
    return std::make_unique<ZRecycleBinWorkItem>(std::move(config), callback);
  }
  if (IsRogueSoftItem(config.soft_id)) {
    config.gid = kRogueSoftCategory;
    return std::make_unique<ZRogueSoftScanWorkItem>(std::move(config), callback);
  }
  if (IsRegistryItem(config.soft_id)) {
    config.gid = kRegistryCategory;
    return std::make_unique<ZRegeditScanWorkItem>(std::move(config), callback, filter,
                                                  registry_places);
  }
  return nullptr;
}

std::unique_ptr<IJunkSweepWorkItem> CreateRuleWorkItem(ZTrashSoftScanConfig config,
                                                       IZScannerCallback& callback,
                                                       ISoftDiskCacheScanerMgr* disk_cache) {
  return std::make_unique<ZCommonXmlScanWorkItem>(std::move(config), callback, disk_cache);
}

}  // namespace zjunksweep
