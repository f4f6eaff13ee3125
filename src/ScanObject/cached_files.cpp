// The part of the rule-driven work item that takes files from the enumeration cache.
#include <utility>

#include "ScanObject/xml_scan_work_item.h"

namespace zjunksweep {

// The pair given here is only noted, and its cached files are fetched at the next call or at a
// separate flush. The earlier pair must therefore be served before it is overwritten.
void ZCommonXmlScanWorkItem::NotifyProgress(uint32_t rule_id, uint32_t sub_id, uint32_t first_value,
                                            uint32_t second_value) {
  FlushCacheRequest();
  pending_request_ = {rule_id, sub_id};
  ZJunkSweepWorkItemBase::NotifyProgress(rule_id, sub_id, first_value, second_value);
}

void ZCommonXmlScanWorkItem::FlushCacheRequest() {
  if (disk_cache_ == nullptr || !pending_request_) return;
  disk_cache_->EnumSoftFiles(GetTypeId(), pending_request_->rule_id, *this);
  // Cleared only after the enumeration, because `OnSoftFileEx` takes the sub id from the pending
  // request.
  pending_request_.reset();
}

IEnumSoftDiskCacheCallBack::Answer ZCommonXmlScanWorkItem::OnSoftFile(const std::wstring& path) {
  // A path that the result already holds is refused, so that no file is listed twice.
  return {.take = !GetScanResult().ContainsPath(path) && !IsBehindForeignLink(path),
          .go_on = ShouldContinue()};
}

void ZCommonXmlScanWorkItem::OnSoftFileEx(const std::wstring& path, uint32_t rule_id, uint64_t size,
                                          const FileLimits& limits) {
  auto entry = MakeEntry(EntryKind::kFile);
  entry->SetRuleId(rule_id);
  entry->SetSubId(pending_request_->sub_id);
  entry->SetSize(size);
  entry->SetPath(path);
  entry->SetCacheFlag(true);
  entry->SetLimits(limits);
  AddEntry(std::move(entry));
}

}  // namespace zjunksweep
