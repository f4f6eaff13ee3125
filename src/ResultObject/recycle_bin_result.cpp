#include "ResultObject/recycle_bin_result.h"

#include "core/platform/win32.h"

#include <shellapi.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ResultObject/recycle_bin_listing.h"
#include "core/log/log.h"
#include "core/platform/metro_helper.h"

namespace zjunksweep {
namespace {

using BinContents = std::multiset<std::wstring>;

std::optional<BinContents> ListBinContents() {
  BinContents contents;
  if (!ListRecycleBins(
          [&](RecycleBinObject object) { contents.insert(std::move(object.identity)); }))
    return std::nullopt;
  return contents;
}

// Its answer tells nothing of what went: a held file may stay after a success, and part of the
// bins go before a failure.
void EmptyRecycleBins() {
  constexpr DWORD kQuietly = SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND;
  SHEmptyRecycleBinW(nullptr, nullptr, kQuietly);
}

}  // namespace

bool ZRecycleBinSubItemResult::Clean(CleanContext& /*context*/) { return false; }

TrashTally ZRecycleBinScanResult::CleanEntry(ZTrashSubItemResultBase& entry, CleanContext& context,
                                             IZScannerCallback& callback) {
  if (entry.GetKind() != EntryKind::kRecycleBinEntry)
    return ZJunkSweepResultBase::CleanEntry(entry, context, callback);
  // The item's rules may have found files inside the bins.
  context.link_guard.ReleaseFolders();
  // Under the app token the shell would show and empty the system account's bins, not the user's.
  metro::RollbackTokenUnlessSystem();
  const TrashTally tally = EmptyListedObjects(entry);
  metro::UpdateTokenUnlessSystem();
  callback.OnSubItemCleaned(entry, entry.IsCleaned());
  return tally;
}

TrashTally ZRecycleBinScanResult::EmptyListedObjects(ZTrashSubItemResultBase& summary) {
  std::vector<const ZRecycleBinSubItemResult*> listed;
  BinContents listed_contents;
  for (const auto& entry : GetSubItemList()) {
    if (entry->GetKind() != EntryKind::kRecycleBinEntry || entry.get() == &summary ||
        removed_.contains(entry.get())) {
      continue;
    }
    listed.push_back(static_cast<const ZRecycleBinSubItemResult*>(entry.get()));
    listed_contents.insert(listed.back()->GetIdentity());
  }
  std::optional<BinContents> before = ListBinContents();
  if (!before) return {};
  if (!std::ranges::includes(listed_contents, *before)) {
    ZLOG(kWarning) << L"Recycle bin changed since the scan, nothing removed";
    return {};
  }
  if (!before->empty()) EmptyRecycleBins();
  std::optional<BinContents> after = ListBinContents();
  if (!after) return {};
  TrashTally tally;
  bool stays = false;
  for (const ZRecycleBinSubItemResult* object : listed) {
    // One that is no longer in the bins at the clean was restored or removed by other means.
    if (const auto there = before->find(object->GetIdentity()); there != before->end()) {
      before->erase(there);
    } else {
      continue;
    }
    if (const auto left = after->find(object->GetIdentity()); left != after->end()) {
      after->erase(left);
      stays = true;
    } else {
      removed_.insert(object);
      tally += {1, object->GetSize()};
    }
  }
  if (!stays) summary.SetCleaned();
  return tally;
}

std::optional<TrashTally> QueryRecycleBins() {
  SHQUERYRBINFO info{sizeof info};
  if (FAILED(SHQueryRecycleBinW(nullptr, &info))) return std::nullopt;
  return TrashTally{static_cast<uint32_t>(info.i64NumItems), static_cast<uint64_t>(info.i64Size)};
}

}  // namespace zjunksweep
