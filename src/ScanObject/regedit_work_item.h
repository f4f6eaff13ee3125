#pragma once

#include <cstdint>

#include "FalseAlarmKiller/false_alarm_killer.h"
#include "ScanObject/work_item.h"
#include "reg_clean/reg_clean_record.h"
#include "reg_clean/registry_data.h"

namespace zjunksweep {

// Scans the registry categories of one built-in item. A category's sub id is the rule id of its
// entries.
class ZRegeditScanWorkItem final : public ZJunkSweepWorkItemBase {
 public:
  // The filter and `found` must outlive the work item. What `found` holds, another item of the
  // scan has, and is left out.
  ZRegeditScanWorkItem(ZTrashSoftScanConfig config, IZScannerCallback& callback,
                       const ZJunkSweepFalseAlarmKiller& filter, CRegistryData::FoundPlaces& found);

  bool Scan() override;

 private:
  bool OnRegistryItemFound(const RegCleanRecord& record, uint32_t rule_id);

  const ZJunkSweepFalseAlarmKiller& filter_;
  CRegistryData::FoundPlaces& found_;
};

}  // namespace zjunksweep
