/*
 * Turns what the registry scanners find into result entries. `Scan` goes through the item's
 * categories with one scanner, which hands every record to `OnRegistryItemFound`; there it is only
 * announced, dropped by the filter or added.
 */
#include "ScanObject/regedit_work_item.h"

#include <memory>
#include <utility>

#include "ResultObject/regedit_result.h"
#include "reg_clean/registry_data.h"

namespace zjunksweep {

ZRegeditScanWorkItem::ZRegeditScanWorkItem(ZTrashSoftScanConfig config, IZScannerCallback& callback,
                                           const ZJunkSweepFalseAlarmKiller& filter,
                                           CRegistryData::FoundPlaces& found)
    : ZJunkSweepWorkItemBase(std::move(config), callback), filter_(filter), found_(found) {}

bool ZRegeditScanWorkItem::Scan() {
  const auto categories = GetRegCategoriesOfItem(GetTypeId());
  // The result is prepared even for an item without categories, which then fails.
  if (!PrepareScanResult() || categories.empty()) return false;
  CRegistryData scanner(&found_);
  for (const RegCategoryInfo& info : categories) {
    if (!ShouldContinue()) break;
    if (IsSubIdExcluded(info.sub_id)) continue;
    // Makes the category's sub id the current rule, the same id that its entries receive below.
    SetCurrent(info.sub_id, 0);
    scanner.RunScanners(
        info.category,
        [&](const RegCleanRecord& record) { return OnRegistryItemFound(record, info.sub_id); },
        [&] { return !ShouldContinue(); });
  }
  return true;
}

bool ZRegeditScanWorkItem::OnRegistryItemFound(const RegCleanRecord& record, uint32_t rule_id) {
  // False is returned only for a stop; a record that the filter drops still returns true, so the
  // search goes on.
  if (!ShouldContinue()) return false;
  auto entry =
      std::make_unique<ZRegeditSubItemResult>(GetTypeId(), GetSubType(), EntryKind::kRegistryItem);
  entry->SetRuleId(rule_id);
  entry->SetPath(BuildRegistryPathText(record.location));
  // A record that is not garbage serves as progress: the host is told of it, but the entry is not
  // counted and ends with this call.
  if (!record.is_garbage) {
    entry->SetCountFlag(false);
    NotifyFoundItem(*entry);
  } else if (!filter_.IsRegPathFiltered(entry->GetPath())) {
    entry->SetRecord(record);
    // A registry item has no size in bytes, so the length of its text stands in.
    entry->SetSize(entry->GetPath().size());
    AddEntry(std::move(entry));
  }
  return true;
}

}  // namespace zjunksweep
