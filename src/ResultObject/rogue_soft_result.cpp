#include "ResultObject/rogue_soft_result.h"

#include "core/files/removal.h"

namespace zjunksweep {

TrashTally ZRogueSoftScanResult::CleanEntry(ZTrashSubItemResultBase& summary, CleanContext& context,
                                            IZScannerCallback& callback) {
  std::set<uint32_t> left_out = context.excluded_ids;
  left_out.insert(removed_programs_.begin(), removed_programs_.end());
  TrashTally tally;
  if (static_cast<const ZRogueSoftSubItemResult&>(summary).Fix(left_out) &&
      CheckFiles(left_out, tally, callback)) {
    summary.SetCleaned();
  }
  callback.OnSubItemCleaned(summary, summary.IsCleaned());
  return tally;
}

bool ZRogueSoftScanResult::CheckFiles(const std::set<uint32_t>& left_out, TrashTally& tally,
                                      IZScannerCallback& callback) {
  std::set<uint32_t> unfinished;
  for (const auto& file : GetSubItemList()) {
    if (!IsSpared(*file) || file->IsCleaned() || left_out.contains(file->GetRuleId())) continue;
    if (GetFileFate(file->GetPath()) == FileFate::kGone) {
      file->SetCleaned();
      tally.bytes += file->GetSize();
    } else {
      unfinished.insert(file->GetRuleId());
    }
    callback.OnSubItemCleaned(*file, file->IsCleaned());
  }
  for (uint32_t index = 0; index < GetFoundSize().count; ++index) {
    if (left_out.contains(index) || unfinished.contains(index)) continue;
    removed_programs_.insert(index);
    ++tally.count;
  }
  return unfinished.empty();
}

}  // namespace zjunksweep
