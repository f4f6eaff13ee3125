#include "ResultObject/soft_item_result.h"

#include <algorithm>

#include "ResultObject/rule_processes.h"

namespace zjunksweep {

TrashTally ZJunkSweepResultBase::GetFoundSize() const {
  return {entry_count_.value_or(entries_.size()), found_bytes_};
}

ZTrashSubItemResultBase* ZJunkSweepResultBase::AddSubItem(
    std::unique_ptr<ZTrashSubItemResultBase> entry) {
  ZTrashSubItemResultBase* added =
      RefusesRepeats() ? entries_.AddIfNew(std::move(entry)) : &entries_.Add(std::move(entry));
  if (added != nullptr) found_bytes_ += added->GetSize();
  return added;
}

bool ZJunkSweepResultBase::ContainsPath(std::wstring_view path) const {
  return entries_.FindUncached(path) != nullptr;
}

bool ZJunkSweepResultBase::SelectSubItem(std::wstring_view path) {
  const IZSubItemResult* entry = entries_.Find(path);
  if (entry == nullptr) return false;
  if (entry->GetKind() == EntryKind::kFile || entry->GetKind() == EntryKind::kFolder)
    marked_paths_.insert(entry->GetPath());
  return true;
}

uint32_t ZJunkSweepResultBase::GetCleanableCount() const {
  return std::ranges::count_if(
      entries_, [&](const auto& entry) { return !excluded_ids_.contains(entry->GetRuleId()); });
}

bool ZJunkSweepResultBase::IsProgramRunning() const {
  return !force_close_ && IsRuleProcessRunning(process_names_);
}

bool ZJunkSweepResultBase::PrepareClean(RunningProgramPolicy policy) const {
  using enum RunningProgramPolicy;
  if (force_close_ || policy == kCloseFirst) {
    constexpr DWORD kMillisecondsToClose = 500;
    KillRuleProcesses(process_names_);
    Sleep(kMillisecondsToClose);
    return !IsProgramRunning();
  }
  return policy == kCleanAnyway || (policy == kSkip && !IsProgramRunning());
}

TrashTally ZJunkSweepResultBase::Clean(IZScannerCallback& callback) {
  TrashTally tally;
  CleanContext context{excluded_ids_, LinkGuard(link_watch_)};
  for (const auto& entry : entries_) {
    if (!callback.ShouldContinue()) break;
    if (!entry->IsCleaned() && !IsSpared(*entry)) tally += CleanEntry(*entry, context, callback);
  }
  if (!KeepsExclusions()) excluded_ids_.clear();
  return tally;
}

TrashTally ZJunkSweepResultBase::CleanEntry(ZTrashSubItemResultBase& entry, CleanContext& context,
                                            IZScannerCallback& callback) {
  TrashTally tally;
  if (entry.Clean(context)) {
    entry.SetCleaned();
    tally = CountCleaned(entry);
  }
  callback.OnSubItemCleaned(entry, entry.IsCleaned());
  return tally;
}

bool ZJunkSweepResultBase::IsSpared(const IZSubItemResult& entry) const {
  return IsExcluded(entry.GetRuleId()) ||
         (!marked_paths_.empty() && marked_paths_.contains(entry.GetPath()));
}

TrashTally ZJunkSweepResultBase::CountCleaned(const IZSubItemResult& entry) const {
  return {1, entry.GetSize()};
}

}  // namespace zjunksweep
