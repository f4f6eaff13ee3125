// Selecting for a scan, and the order of events in one.
#include <algorithm>
#include <utility>

#include "core/deletion/scan_globals.h"
#include "core/log/log.h"
#include "core/platform/clock.h"
#include "core/platform/privileges.h"
#include "core/reports/detail_reports.h"
#include "core/reports/report_settings.h"
#include "engine/junk_sweep_engine.h"
#include "reg_clean/scan_statistics.h"

namespace zjunksweep {

HRESULT ZJunkSweepEngine::AddScanItem(uint32_t item_id) {
  return GuardEdge(E_FAIL, [&] {
    if (!CanAcceptTask()) return kEngineBusy;
    std::vector<uint32_t>& items = scan_selection_[configure_manager_.GetGroupOfSoft(item_id)];
    if (std::ranges::find(items, item_id) == items.end()) items.push_back(item_id);
    return S_OK;
  });
}

HRESULT ZJunkSweepEngine::AddScanCategory(uint32_t category_id) {
  return GuardEdge(E_FAIL, [&] {
    if (!CanAcceptTask()) return kEngineBusy;
    std::vector<uint32_t> items;
    if (const CategoryRecord* category = FindCategory(category_id)) {
      for (const SoftItemInfo& item : category->present_items) items.push_back(item.id);
    }
    scan_selection_[category_id] = std::move(items);
    return S_OK;
  });
}

uint32_t ZJunkSweepEngine::CountSelectedItems() const {
  uint32_t count = 0;
  for (const auto& [category_id, items] : scan_selection_) count += items.size();
  return count;
}

std::span<const uint32_t> ZJunkSweepEngine::GetSelectedItems(uint32_t category_id) const {
  const auto found = scan_selection_.find(category_id);
  return found != scan_selection_.end() ? found->second : std::span<const uint32_t>();
}

HRESULT ZJunkSweepEngine::Scan() {
  return RunTask(EngineState::kScanning, state_, &ZJunkSweepEngine::RunScan);
}

bool ZJunkSweepEngine::RunScan() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  EnableDebugPrivilege();
  host_.Send(ScanBeginMessage());
  found_bytes_ = cleaned_bytes_ = 0;
  link_owners_ = LinkOwners();
  controller_.BeginScan();
  const int32_t try_no = GetTryNo();
  const Stopwatch stopwatch;
  filter_.EnsureLoaded();
  GetReportSettings().BeginPhase(ReportSettings::Phase::kScan);
  const std::vector<ZTrashGroupItem> groups = configure_manager_.GetGroups();
  if (groups.empty()) return false;

  ZScanGlobals& globals = ZScanGlobals::Instance();
  ScanRun run{.id = NowSeconds(),
              .item_count = CountSelectedItems(),
              .counts_built_in_items = globals.IsFlagSet(),
              .uses_disk_cache = use_disk_cache_,
              .first_category_id = groups.front().gid};
  if (run.uses_disk_cache) cache_scanner_.BeginCounting();
  globals.ResetBytes();
  excluded_bytes_ = 0;
  for (const ZTrashGroupItem& group : groups) {
    if (!ShouldContinue()) break;
    if (IsCategoryOffered(group.gid)) ScanCategory(group.gid, run);
  }

  GetReportSettings().StampTime(ReportSettings::Phase::kScan);
  cache_scanner_.ReportFullDiskScan(found_bytes_);
  host_.Send(ScanEndMessage());
  host_.SendCompletion();
  state_ = EngineState::kScanned;
  excluded_bytes_ = globals.GetBytes();
  if (const ZScanLayersState& layers = GetScanLayersState(); layers.enabled)
    ReportScanLayers(try_no, stopwatch.ElapsedMilliseconds(), found_bytes_, layers.layers);
  return true;
}

void ZJunkSweepEngine::ScanCategory(uint32_t category_id, ScanRun& run) {
  host_.Send(CategoryScanBeginMessage{.category_id = category_id});
  TrashTally found;
  for (const uint32_t item_id : GetSelectedItems(category_id)) {
    if (!ShouldContinue()) break;
    if (const auto item = configure_manager_.GetSoftInfo(item_id))
      found += ScanItem(category_id, *item, run);
  }

  // So the first two categories get cached files only in an engine's later scans.
  if (run.uses_disk_cache && category_id != run.first_category_id) cache_scanner_.Scan();
  if (category_id == kRegistryCategory) ReportRegScanStatistics();
  host_.Send(CategoryScanEndMessage{
      .category_id = category_id, .entry_count = found.count, .bytes = found.bytes});
  ZLOG(kInfo) << L"[AfterScanCatagory] " << category_id << L" trash count = " << found.count
              << L" size = " << found.bytes;
  found_bytes_ += found.bytes;
  const bool is_built_in = category_id == kRogueSoftCategory || category_id == kRegistryCategory;
  if (is_built_in && !run.counts_built_in_items) ZScanGlobals::Instance().AddBytes(found.bytes);
}

TrashTally ZJunkSweepEngine::ScanItem(uint32_t category_id, const SoftItemInfo& item,
                                      ScanRun& run) {
  host_.Send(ItemScanBeginMessage{.category_id = category_id,
                                  .item_id = item.id,
                                  .name = item.name.c_str(),
                                  .first_text = item.first_text.c_str(),
                                  .second_text = item.second_text.c_str()});
  controller_.ScanItem(item.id, run.uses_disk_cache ? &cache_scanner_ : nullptr);
  const TrashTally found = controller_.GetItemSize(item.id);
  const IZSoftItemResult* result = controller_.FindResult(item.id);
  // The item lists what others found too, but the totals count it once.
  const TrashTally added = result != nullptr ? run.found.Add(item.id, *result) : found;
  ReportSoftInfo(run.id, item, found, extension_stats_);
  host_.Send(ItemScanEndMessage{.category_id = category_id,
                                .item_id = item.id,
                                .entry_count = found.count,
                                .bytes = found.bytes});
  ZLOG(kInfo) << L"[AfterScanSoft] " << item.id << L" trash count = " << found.count << L" size = "
              << found.bytes;
  host_.SendProgress(++run.items_done, run.item_count);
  if (item.id == kRecycleBinItem && !run.counts_built_in_items)
    ZScanGlobals::Instance().AddBytes(found.bytes);
  return added;
}

void ZJunkSweepEngine::OnFoundTrash(const IZSubItemResult& entry) {
  if (!host_.has_callback()) return;
  const EntryFoundMessage message{.category_id = entry.GetSubType(),
                                  .item_id = entry.GetTypeId(),
                                  .kept = entry.GetCountFlag(),
                                  .bytes = entry.GetSize(),
                                  .path = entry.GetPath().c_str(),
                                  .rule_id = entry.GetRuleId(),
                                  .sub_id = entry.GetSubId(),
                                  .is_folder = entry.GetKind() == EntryKind::kFolder};
  host_.Send(message);
  if (entry.GetCacheFlag()) cache_scanner_.CountHit(entry.GetSize());
  ZLOG(kInfo) << L"[found trash] " << entry.GetPath();
  if (entry.GetCountFlag()) extension_stats_.Add(entry.GetPath(), entry.GetSize());
}

void ZJunkSweepEngine::OnNotify(uint32_t item_id, uint32_t rule_id, uint32_t sub_id,
                                uint32_t first_value, uint32_t second_value) {
  host_.Send(WorkItemNoticeMessage{.item_id = item_id,
                                   .rule_id = rule_id,
                                   .sub_id = sub_id,
                                   .first_value = first_value,
                                   .second_value = second_value});
}

}  // namespace zjunksweep
