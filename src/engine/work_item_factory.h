// Which class scans an item.
#pragma once

#include <memory>

#include "ConfigParser/scan_rules.h"
#include "EnumDisk/soft_disk_cache.h"
#include "FalseAlarmKiller/false_alarm_killer.h"
#include "ResultObject/scanner_callback.h"
#include "ScanObject/work_item.h"
#include "reg_clean/registry_data.h"

namespace zjunksweep {

// The item gets its fixed category, whichever group lists it. Null for an id that is not built in.
// The registry items of one scan share `registry_places`.
std::unique_ptr<IJunkSweepWorkItem> CreateBuiltInWorkItem(
    ZTrashSoftScanConfig config, IZScannerCallback& callback,
    const ZJunkSweepFalseAlarmKiller& filter, CRegistryData::FoundPlaces& registry_places);

// `disk_cache` may be null.
std::unique_ptr<IJunkSweepWorkItem> CreateRuleWorkItem(ZTrashSoftScanConfig config,
                                                       IZScannerCallback& callback,
                                                       ISoftDiskCacheScanerMgr* disk_cache);

}  // namespace zjunksweep
