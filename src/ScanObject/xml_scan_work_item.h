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

  // Without a look at the lists of stubborn files.
  void AddExactEntries(std::vector<WalkHit>& hits);
  // The folder at which a walk started. Never a root, and never a link, whose removal would cut
  // off what lies behind it.
  void AddFolderEntry(const std::wstring& path);

  const ZScanLayersState layers_ = GetScanLayersState();
};

}  // namespace zjunksweep
