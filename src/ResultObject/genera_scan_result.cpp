#include "ResultObject/genera_scan_result.h"

namespace zjunksweep {

bool ZGeneraTrahScanResult::SelectSubItem(std::wstring_view path) {
  const IZSubItemResult* entry = GetSubItemList().Find(path);
  if (entry != nullptr) marked_paths_.insert(entry->GetPath());
  return entry != nullptr;
}

TrashTally ZGeneraTrahScanResult::Clean(IZScannerCallback& callback) {
  const TrashTally tally = ZJunkSweepResultBase::Clean(callback);
  ForgetExcludedIds();
  return tally;
}

bool ZGeneraTrahScanResult::IsSpared(const IZSubItemResult& entry) const {
  return ZJunkSweepResultBase::IsSpared(entry) || marked_paths_.contains(entry.GetPath());
}

}  // namespace zjunksweep
