#include "ScanObject/xml_scan_work_item.h"

#include <limits>
#include <utility>

#include "ScanObject/rule_context.h"
#include "core/files/file_status.h"
#include "core/files/link_watch.h"
#include "core/files/normal_path.h"
#include "core/files/path_text.h"
#include "core/files/user_access.h"
#include "core/platform/app_package.h"
#include "core/platform/clock.h"
#include "core/platform/metro_helper.h"
#include "core/reports/detail_reports.h"
#include "core/reports/report_settings.h"

namespace zjunksweep {
namespace {

// Rules of this level are left out while the scan flag is set.
constexpr uint32_t kOptionalLevel = 1;

AppPackageAge GetPackageAge(const ZJunkSweepRuleItem& rule) {
  return rule.del_old_ver ? CompareAppPackageVersion(rule.path, rule.current_ver)
                          : AppPackageAge::kNoPackage;
}

}  // namespace

bool ZCommonXmlScanWorkItem::Scan() {
  if (!PrepareScanResult()) return false;
  ScanRules();
  FlushCacheRequest();
  return true;
}

void ZCommonXmlScanWorkItem::ScanRules() {
  for (const ZJunkSweepRuleItem& rule : config().rule_items) {
    if (!ShouldContinue()) break;
    if (IsRuleSkipped(rule)) continue;
    const Stopwatch stopwatch;
    WalkStatistics statistics;
    ScanRule(rule, statistics);
    const uint32_t milliseconds = stopwatch.ElapsedMilliseconds();
    if (GetReportSettings().IsSlow(ReportSettings::Phase::kScan, milliseconds)) {
      ReportScanPerf(GetTypeId(), rule.sub_id, rule.path, FormatWildcardList(rule.wildcard),
                     milliseconds, statistics.folder_count, statistics.file_count);
    }
  }
}

bool ZCommonXmlScanWorkItem::IsRuleSkipped(const ZJunkSweepRuleItem& rule) const {
  const bool is_optional = rule.level == kOptionalLevel || rule.is_script();
  return (is_optional && ZScanGlobals::Instance().IsFlagSet()) ||
         GetPackageAge(rule) == AppPackageAge::kCurrent || IsSubIdExcluded(rule.sub_id) ||
         (rule.dir2 && !layers_.enabled);
}

// A place is walked in the one spelling in which the system's path calls and the clean's opens of
// each name agree, so that the clean removes what the walk found.
void ZCommonXmlScanWorkItem::ScanRule(const ZJunkSweepRuleItem& rule, WalkStatistics& statistics) {
  if (rule.is_script()) return ScanScriptRule(rule, statistics);
  std::optional<std::wstring> place = SpellAsSystem(rule.path);
  if (!place) return;
  ZJunkSweepRuleItem spelled = rule;
  // The rule's own folder is shown as the rule writes it.
  spelled.path = IsSeparator(rule.path.back()) ? AppendPathName(*place, L"") : std::move(*place);
  if (GetPackageAge(spelled) == AppPackageAge::kOutdated) {
    ScanAppPackage(spelled, statistics);
  } else {
    RuleWalk(spelled, statistics);
  }
}

void ZCommonXmlScanWorkItem::ScanAppPackage(const ZJunkSweepRuleItem& rule,
                                            WalkStatistics& statistics) {
  const metro::ScopedAppToken app_token;
  if (!AcceptStart(rule.path)) return;
  UserRemovals users;
  const auto accepts = [&](std::wstring_view folder, const FolderEntry& entry) {
    return !rule.is_users_place || users.MayRemove(folder, entry.name());
  };
  WalkFolder(rule.path, std::numeric_limits<int32_t>::max(), accepts, callback(), statistics);
  SetCurrent(rule.sub_id, rule.level);
  AddExactEntries(statistics.hits);
  AddRuleFolder(rule, users);
}

void ZCommonXmlScanWorkItem::RuleWalk(const ZJunkSweepRuleItem& rule, WalkStatistics& statistics) {
  if (!AcceptStart(rule.path)) return;
  const RuleContext context(rule, layers_);
  UserRemovals users;
  const auto accepts = [&](std::wstring_view folder, const FolderEntry& entry) {
    return context.Accepts(entry) &&
           (!rule.is_users_place || users.MayRemove(folder, entry.name()));
  };
  WalkFolder(rule.path, context.depth(), accepts, callback(), statistics);
  SetCurrent(rule.sub_id, rule.level);
  for (WalkHit& hit : statistics.hits) {
    if (!ShouldContinue()) break;
    AddUnlessStubborn(std::move(hit), context.limits());
  }
  if (rule.del_folder) AddRuleFolder(rule, users);
}

void ZCommonXmlScanWorkItem::AddRuleFolder(const ZJunkSweepRuleItem& rule, UserRemovals& users) {
  const std::wstring_view folder = StripTrailingSeparators(rule.path);
  if (rule.is_users_place && !users.MayRemove(GetParentFolder(folder), PathFileName(folder)))
    return;
  AddFolderEntry(rule.path);
}

void ZCommonXmlScanWorkItem::AddExactEntries(std::vector<WalkHit>& hits) {
  for (WalkHit& hit : hits) {
    if (!ShouldContinue()) break;
    AddFoundEntry(std::move(hit));
  }
}

void ZCommonXmlScanWorkItem::AddFolderEntry(const std::wstring& path) {
  const std::optional<std::wstring> normal_path = NormalizePath(path);
  if (!normal_path || IsRootPath(*normal_path) || !IsExistingFolder(path) || IsFolderLinkPath(path))
    return;
  auto entry = MakeEntry(EntryKind::kFolder);
  entry->SetPath(path);
  AddEntry(std::move(entry));
}

}  // namespace zjunksweep
