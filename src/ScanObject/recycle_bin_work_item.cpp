/*
 * Lists the recycle bin as one summary with the total size, followed by an entry for each named
 * object. The summary must come first and the objects must be added without a size, or the same
 * bytes would be counted twice.
 */
#include "ScanObject/recycle_bin_work_item.h"

#include <utility>

#include "ResultObject/recycle_bin_listing.h"
#include "ResultObject/recycle_bin_result.h"

namespace zjunksweep {

void ZRecycleBinWorkItem::ScanBuiltIn() {
  AddSummary();
  ListRecycleBins([&](RecycleBinObject object) {
    if (object.display_name.empty()) return;
    auto entry = MakeEntry(EntryKind::kRecycleBinEntry);
    entry->SetPath(std::move(object.display_name));
    static_cast<ZRecycleBinSubItemResult&>(*entry).SetIdentity(std::move(object.identity));
    entry->SetCleaned();
    // It is added without its size, which the summary has brought into the result already.
    ZTrashSubItemResultBase& added = *GetScanResult().AddSubItem(std::move(entry));
    added.SetSize(object.size);
    NotifyFoundItem(added);
  });
}

void ZRecycleBinWorkItem::AddSummary() {
  // A failed query counts as an empty bin: the count becomes 0 and no summary is added, though the
  // objects are still listed.
  const TrashTally contents = QueryRecycleBins().value_or(TrashTally());
  GetScanResult().SetEntryCount(contents.count);
  if (contents.count == 0) return;
  auto summary = MakeEntry(EntryKind::kRecycleBinEntry);
  summary->SetSize(contents.bytes);
  GetScanResult().AddSubItem(std::move(summary));
}

}  // namespace zjunksweep
