#pragma once

#include <cstdint>
#include <set>

#include "ResultObject/soft_item_result.h"

namespace zjunksweep {

// Stands for all the programs that the scan of a rogue-software item found.
class ZRogueSoftSubItemResult final : public ZTrashSubItemResultBase {
 public:
  // Removes the item's programs but for those left out; false when the task could not run to its
  // end.
  using FixAction = bool (*)(uint32_t item_id, const std::set<uint32_t>& left_out);

  ZRogueSoftSubItemResult(uint32_t item_id, uint32_t category_id, FixAction fix)
      : ZTrashSubItemResultBase(item_id, category_id, EntryKind::kRogueSoftEntry), fix_(fix) {}

  bool Clean(CleanContext& context) override { return Fix(context.excluded_ids); }
  bool Fix(const std::set<uint32_t>& left_out) const { return fix_(GetTypeId(), left_out); }

 private:
  FixAction fix_;
};

// Holds one summary entry, whose clean runs the fix, and the programs' files, which go only with
// it. It counts programs, and a rule id is the index of one. What the fix claims counts for
// nothing: a file counts as cleaned once it is gone, and a program once nothing that the scan
// listed of it is left.
class ZRogueSoftScanResult final : public ZJunkSweepResultBase {
 private:
  // The summary shares its rule id with the first program, whose exclusion must not spare the rest.
  bool IsSpared(const IZSubItemResult& entry) const override {
    return entry.GetKind() != EntryKind::kRogueSoftEntry;
  }
  TrashTally CleanEntry(ZTrashSubItemResultBase& summary, CleanContext& context,
                        IZScannerCallback& callback) override;
  // After a fix, the programs' files that it should have removed, and whether all are gone.
  bool CheckFiles(const std::set<uint32_t>& left_out, TrashTally& tally,
                  IZScannerCallback& callback);

  // Those that an earlier fix removed whole, which are neither fixed nor counted again.
  std::set<uint32_t> removed_programs_;
};

}  // namespace zjunksweep
