#include "ScanObject/work_item.h"

#include <utility>

#include "ResultObject/result_factory.h"
#include "core/deletion/daily_path_list.h"
#include "core/deletion/delete_helper.h"
#include "core/deletion/scan_globals.h"
#include "core/files/special_folder_table.h"

namespace zjunksweep {

ZJunkSweepWorkItemBase::ZJunkSweepWorkItemBase(ZTrashSoftScanConfig config,
                                               IZScannerCallback& callback)
    : config_(std::move(config)),
      callback_(callback),
      result_(CreateScanResult(GetTypeId(), GetSubType())) {}

bool ZJunkSweepWorkItemBase::PrepareScanResult() {
  result_->SetRemoveRepeat(config_.remove_repeat);
  result_->SetProcessNames(config_.process_names);
  if (ZScanGlobals::Instance().IsFlagSet() && result_->IsProgramRunning()) return false;
  // Only now, since a result that closes by force sees no program running.
  result_->SetForceClose(config_.autokill);
  return true;
}

void ZJunkSweepWorkItemBase::SetCurrent(uint32_t rule_id, uint32_t sub_id, uint32_t first_value,
                                        uint32_t second_value) {
  if (rule_id != current_rule_id_) NotifyProgress(rule_id, sub_id, first_value, second_value);
  current_rule_id_ = rule_id;
  current_sub_id_ = sub_id;
}

void ZJunkSweepWorkItemBase::NotifyProgress(uint32_t rule_id, uint32_t sub_id, uint32_t first_value,
                                            uint32_t second_value) {
  callback_.OnNotify(GetTypeId(), rule_id, sub_id, first_value, second_value);
}

std::unique_ptr<ZTrashSubItemResultBase> ZJunkSweepWorkItemBase::MakeEntry(EntryKind kind) const {
  auto entry = CreateSubItemResult(GetTypeId(), GetSubType(), kind);
  entry->SetRuleId(current_rule_id_.value_or(0));
  entry->SetSubId(current_sub_id_);
  return entry;
}

void ZJunkSweepWorkItemBase::AddEntry(std::unique_ptr<ZTrashSubItemResultBase> entry) {
  // Such a folder is only emptied.
  if (entry->GetKind() == EntryKind::kFolder && IsKeptFolder(entry->GetPath())) return;
  if (const IZSubItemResult* added = result_->AddSubItem(std::move(entry))) NotifyFoundItem(*added);
}

std::unique_ptr<ZTrashSubItemResultBase> ZJunkSweepWorkItemBase::MakeFoundEntry(
    WalkHit hit, const FileLimits& limits) const {
  auto entry = MakeEntry(hit.is_folder ? EntryKind::kFolder : EntryKind::kFile);
  if (!hit.is_folder) entry->SetLimits(limits);
  entry->SetSize(hit.MeasureSize());
  entry->SetFileTime(hit.creation_time);
  entry->SetPath(std::move(hit.path));
  return entry;
}

void ZJunkSweepWorkItemBase::AddFoundEntry(WalkHit hit) {
  AddEntry(MakeFoundEntry(std::move(hit)));
}

void ZJunkSweepWorkItemBase::AddUnlessStubborn(WalkHit hit, const FileLimits& limits) {
  if (StrashList().Contains(hit.path) ||
      ZDeleteHelper::Instance().IsRecorded(GetTypeId(), hit.path)) {
    return;
  }
  AddEntry(MakeFoundEntry(std::move(hit), limits));
}

}  // namespace zjunksweep
