// The part of the rule-driven work item that serves script rules.
#include "ScanObject/script_scanner.h"
#include "ScanObject/xml_scan_work_item.h"
#include "core/files/file_status.h"
#include "core/files/path_text.h"
#include "core/files/special_folder_table.h"
#include "core/log/log.h"
#include "core/platform/clock.h"
#include "core/reports/infoc_reporter.h"

namespace zjunksweep {
namespace {

// A script that takes exactly this long is not yet reported.
constexpr uint32_t kSlowScriptMilliseconds = 20'000;
// Seven days, or 604,800 seconds, for rules whose own limit is negative.
constexpr int64_t kDefaultScriptAge = 7 * kSecondsPerDay;

// 0 when it cannot be read.
int64_t GetLastWriteSeconds(const std::wstring& path) {
  const auto status = GetFileStatus(path);
  return status ? TicksToSeconds(status->last_write) : 0;
}

}  // namespace

void ZCommonXmlScanWorkItem::ScanScriptRule(const ZJunkSweepRuleItem& rule,
                                            WalkStatistics& statistics) {
  SetCurrent(rule.sub_id, rule.level);
  // The time covers starting the scanner and gathering the files as well as the script itself.
  const Stopwatch stopwatch;
  ScanByScript(rule, statistics);
  const uint32_t milliseconds = stopwatch.ElapsedMilliseconds();
  if (milliseconds > kSlowScriptMilliseconds) ReportSlowScript(rule.sub_id, milliseconds);
}

// Works in two passes: the reported paths are first checked and gathered, and then entries are
// made from them. If the script fails, nothing is added.
void ZCommonXmlScanWorkItem::ScanByScript(const ZJunkSweepRuleItem& rule,
                                          WalkStatistics& statistics) {
  ScriptScanner& scanner = GetScriptScanner();
  scanner.Init();
  if (!scanner.Scan(rule.uuid)) {
    ZLOG(kWarning) << L"ZCommonXmlScanWorkItem::ScanByScript->Scan fail";
    return;
  }
  std::vector<std::wstring> folders;
  for (const std::wstring& reported : scanner.GetPaths()) {
    // A stop ends only the gathering; what was gathered until then is still handed on below.
    if (!ShouldContinue()) break;
    // A path that is not admitted goes on as empty text, for which `NeedDel` finds no write time.
    const std::wstring path = NormalizeOrdinaryPath(reported).value_or(L"");
    if (NeedDel(path, rule.script_file_time_limit)) AddScriptPath(path, statistics, folders);
  }
  AddExactEntries(statistics.hits);
  // Folders come after the hits, so their contents are in place before them.
  for (const std::wstring& folder : folders) AddFolderEntry(folder);
}

bool ZCommonXmlScanWorkItem::NeedDel(const std::wstring& path, int32_t limit_minutes) {
  const int64_t written = GetLastWriteSeconds(path);
  // 0 stands for a time that could not be read, and an entry of unknown age is kept.
  if (written == 0) {
    ZLOG(kWarning) << L"ZCommonXmlScanWorkItem::NeedDel->GetLastWriteTime fail";
    return false;
  }
  const int64_t age = NowSeconds() - written;
  // A time in the future gives no usable age, so such a path is kept too.
  if (age < 0) {
    ZLOG(kWarning) << L"ZCommonXmlScanWorkItem::NeedDel->LastWriteTime is abnormal";
    return false;
  }
  // The age must exceed the limit: with 30 minutes, 1800 seconds are kept and 1801 are taken. A
  // limit of 0 is a real one and takes whatever is at least a second old.
  return age > (limit_minutes < 0 ? kDefaultScriptAge : limit_minutes * kSecondsPerMinute);
}

// The path has a time, so it is no mask: the listing holds its one entry, or none for a folder
// link.
void ZCommonXmlScanWorkItem::AddScriptPath(const std::wstring& path, WalkStatistics& statistics,
                                           std::vector<std::wstring>& folders) {
  const std::wstring parent = GetParentFolder(path);
  for (const FolderEntry& entry : FolderListing(path)) {
    if (!AcceptStart(parent)) return;
    if (entry.is_folder()) {
      // Gathers and counts only what is inside; the folder itself is noted separately and gets its
      // own entry later.
      CollectAll(path, callback(), statistics);
      folders.push_back(path);
    } else {
      statistics.hits.emplace_back(parent, entry);
      // Counted by hand, since no walk has met this file.
      ++statistics.file_count;
    }
  }
}

void ZCommonXmlScanWorkItem::ReportSlowScript(uint32_t sub_id, uint32_t milliseconds) const {
  ZInfocReporter()
      .SetTableName(L"ravo_clear_scantime")
      .AddInt(L"softid", GetTypeId())
      .AddInt(L"subid", sub_id)
      .AddInt(L"scantime", milliseconds)
      .AddInt(L"ver", 1)
      .Submit();
}

}  // namespace zjunksweep
