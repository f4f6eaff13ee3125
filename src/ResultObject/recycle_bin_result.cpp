#include "ResultObject/recycle_bin_result.h"

#include "core/platform/win32.h"

#include <shellapi.h>

#include "core/platform/metro_helper.h"

namespace zjunksweep {
namespace {

bool EmptyRecycleBins() {
  constexpr DWORD kQuietly = SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND;
  if (SUCCEEDED(SHEmptyRecycleBinW(nullptr, nullptr, kQuietly))) return true;
  // The shell also fails when there is nothing to remove.
  const std::optional<TrashTally> left = QueryRecycleBins();
  return left && left->count == 0;
}

}  // namespace

bool ZRecycleBinSubItemResult::Clean(CleanContext& context) {
  // The item's rules may have found files inside the bins.
  context.link_guard.ReleaseFolders();
  // Under the app token the shell would empty the system account's bins, not the user's.
  metro::RollbackTokenUnlessSystem();
  const bool emptied = EmptyRecycleBins();
  metro::UpdateTokenUnlessSystem();
  return emptied;
}

TrashTally ZRecycleBinScanResult::CountCleaned(const IZSubItemResult& entry) const {
  const bool is_summary = entry.GetKind() == EntryKind::kRecycleBinEntry;
  return {is_summary ? GetFoundSize().count : 0, entry.GetSize()};
}

std::optional<TrashTally> QueryRecycleBins() {
  SHQUERYRBINFO info{sizeof info};
  if (FAILED(SHQueryRecycleBinW(nullptr, &info))) return std::nullopt;
  return TrashTally{static_cast<uint32_t>(info.i64NumItems), static_cast<uint64_t>(info.i64Size)};
}

}  // namespace zjunksweep
