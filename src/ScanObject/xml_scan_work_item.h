#pragma once

#include <string>
#include <vector>

#include "ScanObject/work_item.h"
#include "core/deletion/scan_globals.h"

namespace zjunksweep {

// Scans an item by its rules in the rule database.
class ZCommonXmlScanWorkItem : public ZJunkSweepWorkItemBase {
 public:
  using ZJunkSweepWorkItemBase::ZJunkSweepWorkItemBase;

  bool Scan() override;

 protected:
  void ScanRules();

 private:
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

  // Without a look at the lists of stubborn files.
  void AddExactEntries(std::vector<WalkHit>& hits);
  // The folder at which a walk started. Never a root, and never a link, whose removal would cut
  // off what lies behind it.
  void AddFolderEntry(const std::wstring& path);

  const ZScanLayersState layers_ = GetScanLayersState();
};

}  // namespace zjunksweep
