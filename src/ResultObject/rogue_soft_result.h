#pragma once

#include <cstdint>
#include <set>

#include "ResultObject/soft_item_result.h"

namespace zjunksweep {

// Stands for all the programs that the scan of a rogue-software item found.
class ZRogueSoftSubItemResult final : public ZTrashSubItemResultBase {
 public:
  // Removes the item's programs but for the excluded ones; false when it could not.
  using FixAction = bool (*)(uint32_t item_id, const std::set<uint32_t>& excluded_indexes);

  ZRogueSoftSubItemResult(uint32_t item_id, uint32_t category_id, FixAction fix)
      : ZTrashSubItemResultBase(item_id, category_id, EntryKind::kRogueSoftEntry), fix_(fix) {}

  bool Clean(CleanContext& context) override { return fix_(GetTypeId(), context.excluded_ids); }

 private:
  FixAction fix_;
};

// Holds one summary entry, whose clean runs the fix, and the programs' files as entries that are
// marked cleaned. It counts programs, and a rule id is the index of one.
class ZRogueSoftScanResult final : public ZJunkSweepResultBase {
 private:
  // The summary shares its rule id with the first program, whose exclusion must not spare the rest.
  bool IsSpared(const IZSubItemResult& /*entry*/) const override { return false; }
  TrashTally CountCleaned(const IZSubItemResult& summary) const override;
};

}  // namespace zjunksweep
