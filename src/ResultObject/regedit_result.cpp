#include "ResultObject/regedit_result.h"

#include "core/log/log.h"
#include "reg_clean/reg_backup_db.h"
#include "reg_clean/sregtrash_list.h"

namespace zjunksweep {

bool ZRegeditSubItemResult::Clean(CleanContext& /*context*/) {
  if (!record_ || record_->clean_routine == nullptr) return false;
  const RegScanLocation& location = record_->location;
  const RegCleanOutcome outcome = GetRegBackupDb().CleanItem(location, record_->clean_routine);
  // A database that failed says nothing about the item, which is therefore offered again.
  if (outcome == RegCleanOutcome::kItemFailed) GetSregtrashList().Add(GetPath());

  const bool removed = outcome == RegCleanOutcome::kRemoved;
  ZLOG(kWarning) << (removed ? L"Clean Regedit Success, Path: " : L"Clean Regedit Failed, Path: ")
                 << GetPath() << L" wow64type: " << static_cast<int32_t>(location.view);
  return removed;
}

}  // namespace zjunksweep
