#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EnumDisk/soft_disk_cache.h"
#include "ScanObject/work_item.h"
#include "core/deletion/scan_globals.h"
#include "core/files/user_access.h"

namespace zjunksweep {

// Scans an item by its rules in the rule database. A sub-item's cached files follow its rules'
// hits.
class ZCommonXmlScanWorkItem : public ZJunkSweepWorkItemBase, private IEnumSoftDiskCacheCallBack {
 public:
  // `disk_cache` may be null.
  ZCommonXmlScanWorkItem(ZTrashSoftScanConfig config, IZScannerCallback& callback,
                         ISoftDiskCacheScanerMgr* disk_cache = nullptr)
      : ZJunkSweepWorkItemBase(std::move(config), callback), disk_cache_(disk_cache) {}

  bool Scan() override;

 protected:
  void ScanRules();

 private:
  struct CacheRequest {
    uint32_t rule_id = 0;
    uint32_t sub_id = 0;
  };

  bool IsRuleSkipped(const ZJunkSweepRuleItem& rule) const;
  void ScanRule(const ZJunkSweepRuleItem& rule, WalkStatistics& statistics);
  void ScanAppPackage(const ZJunkSweepRuleItem& rule, WalkStatistics& statistics);
  void RuleWalk(const ZJunkSweepRuleItem& rule, WalkStatistics& statistics);

  void ScanScriptRule(const ZJunkSweepRuleItem& rule, WalkStatistics& statistics);
  void ScanByScript(const ZJunkSweepRuleItem& rule, WalkStatistics& statistics);
  // Whether the path was last written more than the limit ago; a negative one means a week.
  static bool NeedDel(const std::wstring& path, int32_t limit_minutes);
  // A folder is taken whole and noted in `folders`.
  void AddScriptPath(const std::wstring& path, WalkStatistics& statistics,
                     std::vector<std::wstring>& folders);
  void ReportSlowScript(uint32_t sub_id, uint32_t milliseconds) const;

  // The rule's own folder; of a place that the user's programs named, only when that user could
  // remove it.
  void AddRuleFolder(const ZJunkSweepRuleItem& rule, UserRemovals& users);
  // Without a look at the lists of stubborn files.
  void AddExactEntries(std::vector<WalkHit>& hits);
  // The folder at which a walk started. Never a root, and never a link, whose removal would cut
  // off what lies behind it.
  void AddFolderEntry(const std::wstring& path);

  void NotifyProgress(uint32_t rule_id, uint32_t sub_id, uint32_t first_value,
                      uint32_t second_value) final;
  void FlushCacheRequest();
  Answer OnSoftFile(const std::wstring& path) final;
  void OnSoftFileEx(const std::wstring& path, uint32_t rule_id, uint64_t size,
                    const FileLimits& limits) final;

  const ZScanLayersState layers_ = GetScanLayersState();
  ISoftDiskCacheScanerMgr* const disk_cache_;
  // The pair of the last notice, whose cached files are still to be fetched.
  std::optional<CacheRequest> pending_request_;
};

}  // namespace zjunksweep
