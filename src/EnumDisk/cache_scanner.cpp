#include "EnumDisk/cache_scanner.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "EnumDisk/cache_reports.h"
#include "core/files/file_status.h"

namespace zjunksweep {
namespace {

// Rules of either kind whose files a sampled machine reports. Those of the first list exist for
// nothing else, and their files are never offered as junk.
constexpr uint32_t kReportOnlyRuleIds[] = {98, 99};
constexpr uint32_t kReportedJunkRuleIds[] = {30, 31, 32};

}  // namespace

bool ZDiskEnumCacheScanner::Init() {
  is_ready_ = false;
  if (!cache_.Init()) return false;
  rules_.LoadAccEnumRules();
  if (!rules_.type_scanner().IsLoaded()) return false;
  full_disk_report_pending_ = cache_.HasRecords();
  deep_clean_reporting_ = DecideFullScanReport();
  is_ready_ = true;
  return true;
}

bool ZDiskEnumCacheScanner::Scan() {
  if (matched_) return false;
  soft_files_.clear();
  stop_ = false;
  if (is_ready_) cache_.MatchCachedItems(rules_, *this, stop_);
  matched_ = true;
  if (std::exchange(deep_clean_reporting_, false)) ClearFullScanReport();
  return true;
}

void ZDiskEnumCacheScanner::OnCacheItem(const CachedFile& file, const AccEnumRule& rule) {
  const bool is_report_only = std::ranges::count(kReportOnlyRuleIds, file.rule.id) != 0;
  const bool is_reported =
      is_report_only || std::ranges::count(kReportedJunkRuleIds, file.rule.id) != 0;
  if (deep_clean_reporting_ && is_reported) {
    ReportDeepCleanFile(file, rule.pattern.text(), rules_.type_scanner().GetFileType(file.path));
  }
  if (is_report_only) return;
  if (const auto sub_id = FindMatchingSubId(rule)) {
    soft_files_[rule.soft_id][*sub_id].push_back(file);
  }
}

const std::set<uint32_t>& ZDiskEnumCacheScanner::GetSoftSubIds(uint32_t soft_id) {
  if (!soft_sub_ids_.contains(soft_id)) soft_sub_ids_.emplace(soft_id, config_.GetSubIds(soft_id));
  return soft_sub_ids_[soft_id];
}

// The first of the rule's sub ids that the catalogue knows.
std::optional<uint32_t> ZDiskEnumCacheScanner::FindMatchingSubId(const AccEnumRule& rule) {
  const std::set<uint32_t>& known = GetSoftSubIds(rule.soft_id);
  const auto found = std::ranges::find_first_of(rule.sub_ids, known);
  return found != rule.sub_ids.end() ? std::optional(*found) : std::nullopt;
}

std::set<uint32_t> ZDiskEnumCacheScanner::GetCachedSubIds(uint32_t soft_id) const {
  std::set<uint32_t> sub_ids;
  if (const auto soft = soft_files_.find(soft_id); soft != soft_files_.end()) {
    for (const auto& [sub_id, files] : soft->second) sub_ids.insert(sub_id);
  }
  return sub_ids;
}

void ZDiskEnumCacheScanner::EnumSoftFiles(uint32_t soft_id, uint32_t sub_id,
                                          IEnumSoftDiskCacheCallBack& callback) {
  if (!GetCachedSubIds(soft_id).contains(sub_id)) return;
  std::list<CachedFile>& files = soft_files_[soft_id][sub_id];
  std::vector<const CachedFile*> taken;
  for (auto next = files.begin(); next != files.end();) {
    const auto file = next++;
    if (!PathExists(file->path)) {
      files.erase(file);
    } else if (!IsFiltered(file->rule)) {
      const auto answer = callback.OnSoftFile(file->path);
      if (!answer.go_on) break;
      if (answer.take) taken.push_back(&*file);
    }
  }
  for (const CachedFile* file : taken) {
    const AccEnumRule* rule = rules_.FindRuleByKind(file->rule);
    callback.OnSoftFileEx(file->path, sub_id, file->size,
                          rule != nullptr ? rule->filter.Limits() : FileLimits());
  }
}

bool ZDiskEnumCacheScanner::IsFiltered(RuleKey rule) {
  const auto type = static_cast<uint32_t>(rule.kind);
  filter_.EnsureLoaded();
  return filter_.IsFullScanType(type) || filter_.IsFullScanSubId(type, rule.id);
}

void ZDiskEnumCacheScanner::ReportFullDiskScan(uint64_t found_bytes) {
  if (!counting_ || !matched_) return;
  SendFullDiskScanReport(found_bytes, std::exchange(hit_bytes_, 0), cache_.time());
  counting_ = false;
  full_disk_report_pending_ = false;
}

}  // namespace zjunksweep
