#include "ResultObject/rogue_soft_result.h"

namespace zjunksweep {

// The programs that the fix covered, and their files.
TrashTally ZRogueSoftScanResult::CountCleaned(const IZSubItemResult& summary) const {
  TrashTally tally;
  for (uint32_t index = 0; index < GetFoundSize().count; ++index) {
    if (!IsExcluded(index)) ++tally.count;
  }
  for (const auto& entry : GetSubItemList()) {
    if (entry.get() != &summary && !IsExcluded(entry->GetRuleId())) tally.bytes += entry->GetSize();
  }
  return tally;
}

}  // namespace zjunksweep
