#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <set>

#include "ConfigParser/soft_config_info.h"
#include "EnumDisk/cache_mgr.h"
#include "EnumDisk/rule_set.h"
#include "EnumDisk/soft_disk_cache.h"
#include "FalseAlarmKiller/false_alarm_killer.h"

namespace zjunksweep {

// Files the hits of the enumeration cache under the catalogue's items and sub-items.
class ZDiskEnumCacheScanner final : public ISoftDiskCacheScanerMgr,
                                    private ZDiskEnumCacheMgr::DiskEnumCacheCallback {
 public:
  // Both must outlive it.
  ZDiskEnumCacheScanner(const ISoftConfigInfoMgr& config, ZJunkSweepFalseAlarmKiller& filter)
      : config_(config), filter_(filter) {}

  // Fails without the cache, without rules or without the file-type module. A match then finds
  // nothing.
  bool Init();
  // Matches the cache, once in the scanner's life: false when it has done so before.
  bool Scan();
  // Ends a match that is running. May come from any thread.
  void Stop() { stop_ = true; }

  std::set<uint32_t> GetCachedSubIds(uint32_t soft_id) const override;
  void EnumSoftFiles(uint32_t soft_id, uint32_t sub_id,
                     IEnumSoftDiskCacheCallBack& callback) override;

  // The full-disk report tells what share of a scan's findings came from the cache. It goes out
  // once, and only when counting has begun and the match has run.
  void BeginCounting() { counting_ = full_disk_report_pending_; }
  void CountHit(uint64_t size) { hit_bytes_ += counting_ ? size : 0; }
  void ReportFullDiskScan(uint64_t found_bytes);

 private:
  void OnCacheItem(const CachedFile& file, const AccEnumRule& rule) override;
  const std::set<uint32_t>& GetSoftSubIds(uint32_t soft_id);
  std::optional<uint32_t> FindMatchingSubId(const AccEnumRule& rule);
  bool IsFiltered(RuleKey rule);

  const ISoftConfigInfoMgr& config_;
  ZJunkSweepFalseAlarmKiller& filter_;
  ZDiskEnumCacheMgr cache_;
  DiskEnumRuleSet rules_;
  bool is_ready_ = false;
  bool matched_ = false;
  std::atomic<bool> stop_ = false;
  std::map<uint32_t, std::set<uint32_t>> soft_sub_ids_;
  std::map<uint32_t, std::map<uint32_t, std::list<CachedFile>>> soft_files_;

  bool deep_clean_reporting_ = false;
  bool full_disk_report_pending_ = true;
  bool counting_ = false;
  uint64_t hit_bytes_ = 0;
};

}  // namespace zjunksweep
