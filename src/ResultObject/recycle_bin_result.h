#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "ResultObject/soft_item_result.h"

namespace zjunksweep {

// The contents of the recycle bins of all drives, as a summary, or one object of them that the scan
// listed.
class ZRecycleBinSubItemResult final : public ZTrashSubItemResultBase {
 public:
  using ZTrashSubItemResultBase::ZTrashSubItemResultBase;

  // Never: the objects go only with the clean of their result's summary.
  bool Clean(CleanContext& context) override;

  // What tells the listed object from all others in the bins (`RecycleBinObject`).
  const std::wstring& GetIdentity() const { return identity_; }
  void SetIdentity(std::wstring identity) { identity_ = std::move(identity); }

 private:
  std::wstring identity_;
};

// Holds one summary entry, whose clean empties the bins, and what lies in them as entries that are
// marked cleaned, besides the files that the item's own rules found. The summary's clean removes
// nothing when the bins hold anything that the scan did not list, and counts the listed objects
// that were in the bins and are gone after it, whatever the shell answered.
class ZRecycleBinScanResult final : public ZJunkSweepResultBase {
 private:
  TrashTally CleanEntry(ZTrashSubItemResultBase& entry, CleanContext& context,
                        IZScannerCallback& callback) override;
  TrashTally EmptyListedObjects(ZTrashSubItemResultBase& summary);

  // The listed objects that an earlier clean removed, which are not counted again.
  std::set<const IZSubItemResult*> removed_;
};

// Nothing when the shell cannot tell.
std::optional<TrashTally> QueryRecycleBins();

}  // namespace zjunksweep
